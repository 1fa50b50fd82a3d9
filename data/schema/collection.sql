-- A collection database: the list, its details, the configuration and the
-- parameters. Gestaltung, Status and Links are added by the program's schema
-- upgrade on the first start.
-- Types carry the names the program's SQL uses (LONG, BYTE, TEXT(n), BIT,
-- DATETIME, LONGTEXT); the program enforces them. Text columns compare
-- case-insensitively (NOCASE, which the program replaces with a German
-- collation). A CHECK named TABLE.Column forbids an empty text there.

CREATE TABLE HEFTLIST (
  Nr LONG NOT NULL,
  Autor TEXT(25) COLLATE NOCASE CONSTRAINT "HEFTLIST.Autor" CHECK (Autor <> ''),
  Titel TEXT(50) COLLATE NOCASE CONSTRAINT "HEFTLIST.Titel" CHECK (Titel <> ''),
  Auflage BYTE,
  Zyklus TEXT(8) COLLATE NOCASE,
  GL BIT,
  Bemerkung TEXT(64) COLLATE NOCASE,
  CONSTRAINT PrimaryKey PRIMARY KEY (Nr)
);

CREATE TABLE Details (
  Nr LONG NOT NULL,
  Ersterscheinung DATETIME,
  Untertitel TEXT(128) COLLATE NOCASE,
  Person1 TEXT(32) COLLATE NOCASE,
  Person2 TEXT(32) COLLATE NOCASE,
  Person3 TEXT(32) COLLATE NOCASE,
  Person4 TEXT(32) COLLATE NOCASE,
  Person5 TEXT(32) COLLATE NOCASE,
  Person6 TEXT(32) COLLATE NOCASE,
  Person7 TEXT(32) COLLATE NOCASE,
  Person8 TEXT(32) COLLATE NOCASE,
  Person9 TEXT(32) COLLATE NOCASE,
  Inhalt LONGTEXT COLLATE NOCASE,
  CONSTRAINT PrimaryKey PRIMARY KEY (Nr)
);

CREATE TABLE KONFIGURATION (
  SeriesName TEXT(64) COLLATE NOCASE,
  ListKind TEXT(64) COLLATE NOCASE,
  LogoFile TEXT(255) COLLATE NOCASE,
  SplashFile TEXT(255) COLLATE NOCASE
);

CREATE TABLE Parameter (
  ParamKey LONG,
  ParamInfo TEXT(128) COLLATE NOCASE,
  ParamValue TEXT(255) COLLATE NOCASE
);

INSERT INTO Parameter (ParamKey, ParamInfo, ParamValue) VALUES (1, 'MaxEdition', '5');
INSERT INTO Parameter (ParamKey, ParamInfo, ParamValue) VALUES (2, 'MaxInhaltLength', '255');
