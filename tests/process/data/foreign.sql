-- An SQLite file of another program: tables, none of them a cut chart table.
CREATE TABLE Customers (id integer primary key, Name text);
INSERT INTO Customers (id, Name) VALUES (1, 'Smith');
