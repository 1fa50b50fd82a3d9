#pragma once

// The values the collection already holds that the detail window offers in
// its lists (artists, character names, a status property's values). Each
// list is read once per open collection, with one DISTINCT query, when it
// is first asked for, and every save that stores a value adds it; the
// window asks only when a list is used, so opening it costs the same for
// any size of collection. Everything is dropped when the database closes.

#include <QString>
#include <QStringList>

enum class KnownList { TiBiArtists, IlluArtists, RizeArtists, Persons };

// The list in the collection's text order, each value trimmed, no empty
// ones; empty when the collection cannot be read (then read again next time).
const QStringList& KnownValues(KnownList list);
const QStringList& KnownStatusValues(int property);

// True when the list has been read: asking for it reads nothing.
bool KnownValuesRead(KnownList list);

// A value just stored: a list that has been read offers it from now on.
void NoteKnownValue(KnownList list, const QString& value);
void NoteKnownStatusValue(int property, const QString& value);

void DropKnownValues();
