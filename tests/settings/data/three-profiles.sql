-- A profile archive holding three profiles, as the save dialog stores them: ids given by the
-- table, dates as text "yyyy-MM-dd", no files (the dialogs read the Profiles table only).
CREATE TABLE Profiles (id integer primary key, ProfileName nchar, Comment nchar, CreateDate Date);
CREATE TABLE Profiles_Content (id integer, FileName nvarchar(256), Path nvarchar(256),
    Content varbinary(256000), FileSize int);
INSERT INTO Profiles (id, ProfileName, Comment, CreateDate)
    VALUES (4, 'plasma-3015', 'before the THC retune', '2024-05-31');
INSERT INTO Profiles (id, ProfileName, Comment, CreateDate)
    VALUES (9, '  router   1325 ', 'spindle 24000 rpm', '2023-11-02');
INSERT INTO Profiles (id, ProfileName, Comment, CreateDate)
    VALUES (17, '   ', 'nameless', '2025-01-15');
