#pragma once

// What the database engine's source files share, inside the engine only.

#include "platform/database.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <string_view>

namespace platform::database_detail {

// ---------------------------------------------------------------------------
// Statement texts and the engine's DDL (dbddl.cpp).

// Statement kinds, read from the first words of a statement.
enum class Kind { Select, Insert, Update, Delete, With, CreateTable, CreateIndex, CreateOther, Alter, Drop, Other };
Kind KindOf(QStringView sql);

// The engine's column type for a declaration ("LONG", "TEXT(64)", "BIT");
// maxLength, when given, gets a text's limit (255 when none is declared), else 0.
JetType TypeOfDeclaration(std::string_view decl, int* maxLength);

// CREATE TABLE and ALTER TABLE ... ADD in the engine's types, made SQLite's.
QString TranslateCreateTable(const QString& sql);
QString TranslateAlterTable(const QString& sql);

}  // namespace platform::database_detail
