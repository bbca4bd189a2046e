-- A profile archive whose file table is a view: every write of a file row fails, so a store
-- must leave the archive as it was (entry 1 only).
CREATE TABLE Profiles (id integer primary key, ProfileName nchar, Comment nchar, CreateDate Date);
INSERT INTO Profiles (id, ProfileName, Comment, CreateDate) VALUES (1, 'plasma', 'first', '2024-05-31');
CREATE VIEW Profiles_Content AS SELECT 1 AS id, '/plasma/cnc-config.xml' AS FileName,
    '/plasma/cnc-config.xml' AS Path, '' AS Content, 0 AS FileSize;
