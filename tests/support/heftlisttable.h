#pragma once

// The list table as the shipped schema declares it, for tests that make a
// collection of their own.
inline constexpr const char* kHeftlistTable =
    "CREATE TABLE HEFTLIST (Nr LONG NOT NULL, "
    "Autor TEXT(25) COLLATE NOCASE CONSTRAINT \"HEFTLIST.Autor\" CHECK (Autor <> ''), "
    "Titel TEXT(50) COLLATE NOCASE CONSTRAINT \"HEFTLIST.Titel\" CHECK (Titel <> ''), "
    "Auflage BYTE, Zyklus TEXT(8) COLLATE NOCASE, GL BIT, Bemerkung TEXT(64) COLLATE NOCASE, "
    "CONSTRAINT PrimaryKey PRIMARY KEY (Nr));";
