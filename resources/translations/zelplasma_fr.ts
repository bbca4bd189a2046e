<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ProfileChooseDialog</name>
    <message>
        <source>Available profiles</source>
        <translation>Profils disponibles</translation>
    </message>
    <message>
        <source>Current profile</source>
        <translation>Profil actuel</translation>
    </message>
    <message>
        <source>Do you want to set profile</source>
        <translation>Voulez-vous définir le profil</translation>
    </message>
    <message>
        <source>as default</source>
        <translation>par défaut</translation>
    </message>
</context>
<context>
    <name>ZelCNC</name>
    <message>
        <source>Failed to load translator for language:</source>
        <translation>Impossible de charger la traduction pour la langue :</translation>
    </message>
</context>
</TS>
