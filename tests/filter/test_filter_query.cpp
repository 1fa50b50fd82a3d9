// The filter's rows over every field group of the small collection: the
// entries found, the condition where it is fixed, the description and the
// text boxes as the run leaves them.

#include "filter_fixture.h"

#include <initializer_list>

namespace {

// The rows of kCases fill these fields by position, so a new field belongs at the end, and two
// neighbours of one type, such as where and description, can be swapped without the compiler
// noticing. found is checked in every case; the three texts after it are optional, with nullptr as
// the switch that leaves a check out.
struct QueryCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // ASCII letters, digits and underscores; GoogleTest refuses other names.
  const char* name;
  // Each row gives field, operator and typed text; an optional fourth value links it to the row
  // below, so the last row has none. AndBindsBeforeOr shows the binding: GL finds 1, 5 and 100,
  // Auflage=1 finds 1 and 99999, and with Nr=12 after the ODER the result is 1 and 12. If ODER
  // bound first, GL would be joined with 1, 12 and 99999 together, and only entry 1 would be left.
  std::vector<Criterion> rows;
  // Entry numbers in the order the filter grid shows them, which is ascending: the check compares
  // whole lists and not sets, so a right set in another order fails.
  std::vector<int> found;   // empty: "Keine Einträge vorhanden"
  // Compared in full, so brackets, blanks and doubled quotes count. Kirk's Sonne has to arrive
  // here with its quote doubled, while the text box keeps the single one. Where this is nullptr,
  // the entries found are what still tests the condition.
  const char* where;        // nullptr: not fixed
  // The blank at the end belongs to the text, and the Person cases end in two. Dates read day
  // first here although the row gives the year first: 1961-09-08 becomes 08-09-1961.
  const char* description;  // g_FilterText exactly, nullptr: not checked
  // Holds what the run writes back into the box: 123456 becomes 99999, Sonne becomes *Sonne*, the
  // cycle 12 becomes XII. A text that already has a star is left alone, as sonne* shows, and 5,5
  // keeps its comma although the condition compares with 5.5. An empty string would demand an
  // empty box and is not the same as nullptr.
  const char* textAfter;    // row 0's text box after the run, nullptr: not checked
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of QueryCase. Without it a failure would print the struct's raw bytes in place of the case's
// name.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

// The collection has the seven entries 1, 2, 5, 12, 100, 150 and 99999, so a change to one of them
// can alter found in many cases. EXOR over several rows finds entries that meet an odd number of
// them: in ThreeRowsExor entry 1 meets all three, 5 and 100 meet only GL, 99999 only Auflage=1.
// For Zustand, unequal and blank do not overlap: unequal to gut finds 5 alone, while 12, 100, 150
// and 99999, which have no value, come with the blank choice.
const QueryCase kCases[] = {
    // Numbers
    {"NrAbove99999", {{fNr, IST, "123456"}}, {99999}, "h.Nr=99999", "Nummer = 99999 ", "99999"},
    {"NrUngleich", {{fNr, UNGLEICH, "1"}}, {2, 5, 12, 100, 150, 99999}, "h.Nr<>1", "Nummer ungleich 1 ", nullptr},
    {"NrKleiner", {{fNr, KLEINER, "5"}}, {1, 2}, "h.Nr<5", "Nummer kleiner als 5 ", nullptr},
    {"NrGroesser", {{fNr, GROESSER, "100"}}, {150, 99999}, "h.Nr>100", "Nummer größer als 100 ", nullptr},
    {"NrWithoutMatch", {{fNr, IST, "3"}}, {}, "h.Nr=3", "Nummer = 3 ", nullptr},
    {"LinkZu", {{fLinkZu, IST, "5"}}, {1, 12}, "l.LinkNum=5", "Link zu = 5 ", nullptr},
    {"LinkZuKleiner", {{fLinkZu, KLEINER, "2"}}, {2}, "l.LinkNum<2", nullptr, nullptr},
    // Texts
    {"TitelAehnlichGetsStars", {{fTitel, AEHNLICH, "Sonne"}}, {5, 12}, "h.Titel LIKE '*Sonne*'",
     "Titel ähnlich wie '*Sonne*' ", "*Sonne*"},
    {"TitelAehnlichWithAStarStays", {{fTitel, AEHNLICH, "sonne*"}}, {12}, "h.Titel LIKE 'sonne*'", nullptr, "sonne*"},
    {"TitelWithAQuote", {{fTitel, IST, "Kirk's Sonne"}}, {5}, "h.Titel='Kirk''s Sonne'", "Titel = 'Kirk''s Sonne' ",
     "Kirk's Sonne"},
    {"TitelUngleich", {{fTitel, UNGLEICH, "Ende"}}, {1, 2, 5, 12, 100, 150}, "h.Titel<>'Ende'", nullptr, nullptr},
    {"BemerkungBlank", {{fBemerkung, IST, ""}}, {5}, "h.Bemerkung=''", "Bemerkung = <LEER> ", nullptr},
    {"UntertitelAehnlichEmptyIsTwoStars", {{fUntertitel, AEHNLICH, ""}}, {1, 2, 12}, "d.Untertitel LIKE '**'",
     "Untertitel ähnlich wie '**' ", "**"},
    {"InhaltAehnlich", {{fInhalt, AEHNLICH, "mond"}}, {1}, "d.Inhalt LIKE '*mond*'", nullptr, nullptr},
    {"RiZeObjekt", {{fRiZeObjekt, IST, "Raumschiff"}}, {1}, "g.RiZeObjekt='Raumschiff'", nullptr, nullptr},
    {"LinktextAehnlich", {{fLinktext, AEHNLICH, "folge"}}, {1}, "l.LinkText LIKE '*folge*'", nullptr, nullptr},
    // Persons
    {"PersonIst",
     {{fPerson, IST, "Bull"}},
     {1, 2},
     "(d.Person1='Bull' OR d.Person2='Bull' OR d.Person3='Bull' OR d.Person4='Bull' OR d.Person5='Bull' OR "
     "d.Person6='Bull' OR d.Person7='Bull' OR d.Person8='Bull' OR d.Person9='Bull' )",
     "Person = 'Bull'  ",
     nullptr},
    {"PersonUngleichNeedsAllNine", {{fPerson, UNGLEICH, "Bull"}}, {12}, nullptr, nullptr, nullptr},
    {"PersonAehnlich", {{fPerson, AEHNLICH, "ucky"}}, {2, 12}, nullptr, "Person ähnlich wie '*ucky*'  ", "*ucky*"},
    // Value lists
    {"AutorIst", {{fAutor, IST, "William Voltz"}}, {100, 150}, "h.Autor='William Voltz'", "Autor = 'William Voltz' ",
     nullptr},
    {"AutorUngleich", {{fAutor, UNGLEICH, "William Voltz"}}, {1, 2, 5, 12, 99999}, nullptr, nullptr, nullptr},
    {"AutorAehnlichUmlaut", {{fAutor, AEHNLICH, "ärg"}}, {5}, "h.Autor LIKE '*ärg*'", nullptr, "*ärg*"},
    {"TiBiZeichnerIst", {{fTiBiZeichner, IST, "Johnny Bruck"}}, {1},
     "g.TiBiZeichner='Johnny Bruck' AND g.TiBiZeichner<>''", "TiBiZeichner = 'Johnny Bruck' ", nullptr},
    {"TiBiZeichnerLeer", {{fTiBiZeichner, IST, "<LEER>"}}, {2}, "g.TiBiZeichner=''", "TiBiZeichner = <LEER> ",
     nullptr},
    {"IlluZeichnerUngleich", {{fIlluZeichner, UNGLEICH, "Bruck"}}, {2, 12},
     "g.IlluZeichner<>'Bruck' AND g.IlluZeichner<>''", nullptr, nullptr},
    {"RiZeZeichnerAehnlich", {{fRiZeZeichner, AEHNLICH, "ING"}}, {1, 12},
     "g.RiZeZeichner LIKE '*ING*' AND g.RiZeZeichner<>''", "RiZeZeichner ähnlich wie '*ING*' ", nullptr},
    {"Serienlink", {{fSerienlink, IST, "Atlan Heftromane"}}, {12},
     "l.LinkSerie='Atlan Heftromane' AND l.LinkSerie<>''", nullptr, nullptr},
    // Status lists: each row tests a status row of its own
    {"ZustandIst",
     {{fZustand, IST, "gut"}},
     {1, 2},
     "h.Nr IN (SELECT s.Nr FROM Status s WHERE s.ENum=3 AND s.StatusWert='gut' AND s.StatusWert<>'')",
     "Zustand = 'gut' ",
     nullptr},
    {"ZustandLeerFindsEntriesWithoutTheProperty",
     {{fZustand, IST, "<LEER>"}},
     {12, 100, 150, 99999},
     "h.Nr NOT IN (SELECT s.Nr FROM Status s WHERE s.ENum=3 AND s.Nr IS NOT NULL AND s.StatusWert<>'')",
     "Zustand = <LEER> ",
     nullptr},
    {"ZustandUngleich", {{fZustand, UNGLEICH, "gut"}}, {5}, nullptr, "Zustand ungleich 'gut' ", nullptr},
    {"VerkaeuferAehnlich", {{fVerkaeufer, AEHNLICH, "mei"}}, {1, 5}, nullptr, "Verkäufer ähnlich wie '*mei*' ",
     "*mei*"},
    {"VerliehenAn", {{fVerliehenAn, IST, "Hans"}}, {1, 12}, nullptr, nullptr, nullptr},
    {"TwoStatusRowsWithUndFindTheEntryWithBoth",
     {{fZustand, IST, "gut", UND}, {fVerkaeufer, IST, "Meier"}},
     {1},
     nullptr,
     "Zustand = 'gut' UND Verkäufer = 'Meier' ",
     nullptr},
    {"TwoStatusRowsWithOder", {{fZustand, IST, "gut", ODER}, {fVerkaeufer, IST, "Meier"}}, {1, 2, 5}, nullptr,
     nullptr, nullptr},
    // Status numbers compare as numbers, decimal point or comma
    {"KaufpreisGroesser",
     {{fKaufpreis, GROESSER, "12"}},
     {5},
     "h.Nr IN (SELECT s.Nr FROM Status s WHERE s.ENum=5 AND s.StatusWert<>'' AND "
     "CAST(REPLACE(s.StatusWert, ',', '.') AS REAL)>12)",
     "Kaufpreis größer als 12 € ",
     nullptr},
    {"KaufpreisKleiner", {{fKaufpreis, KLEINER, "6"}}, {1}, nullptr, nullptr, nullptr},
    {"WertGroesserReadsCommaAndPoint", {{fWert, GROESSER, "12"}}, {1, 2}, nullptr, "Wert größer als 12 € ", nullptr},
    // An amount is typed with a decimal comma or point.
    {"KaufpreisWithADecimalComma",
     {{fKaufpreis, IST, "5,5"}},
     {1},
     "h.Nr IN (SELECT s.Nr FROM Status s WHERE s.ENum=5 AND s.StatusWert<>'' AND "
     "CAST(REPLACE(s.StatusWert, ',', '.') AS REAL)=5.5)",
     "Kaufpreis = 5,5 € ",
     "5,5"},
    {"WertGroesserWithDecimals", {{fWert, GROESSER, "12,4"}}, {1, 2}, nullptr, "Wert größer als 12,4 € ", nullptr},
    {"WertKleinerWithADecimalPoint", {{fWert, KLEINER, "12.4"}}, {}, nullptr, nullptr, nullptr},
    {"ExemplareIst", {{fExemplare, IST, "2"}}, {1}, nullptr, "Exemplare = 2 ", nullptr},
    {"ExemplareUngleich", {{fExemplare, UNGLEICH, "2"}}, {5}, nullptr, nullptr, nullptr},
    {"ExemplareNineDigitsCompareWhole", {{fExemplare, KLEINER, "100000002"}}, {1, 5}, nullptr, nullptr, nullptr},
    {"ExemplareEmpty",
     {{fExemplare, IST, ""}},
     {2, 12, 100, 150, 99999},
     "h.Nr NOT IN (SELECT s.Nr FROM Status s WHERE s.ENum=2 AND s.Nr IS NOT NULL AND s.StatusWert<>'')",
     "Exemplare = <LEER> ",
     nullptr},
    {"SeitenzahlIst", {{fSeitenzahl, IST, "64"}}, {1}, nullptr, nullptr, nullptr},
    {"IsbnComparesAsText",
     {{fISBN, GROESSER, "38"}},
     {1},
     "h.Nr IN (SELECT s.Nr FROM Status s WHERE s.ENum=8 AND s.StatusWert>'38' AND s.StatusWert<>'')",
     "ISBN größer als 38 ",
     nullptr},
    // Status texts
    {"OriginaltitelWithAQuote",
     {{fOriginaltitel, IST, "Stardust's"}},
     {1},
     "h.Nr IN (SELECT s.Nr FROM Status s WHERE s.ENum=16 AND s.StatusWert='Stardust''s')",
     "Originaltitel = 'Stardust''s' ",
     nullptr},
    {"OriginaltitelUngleich", {{fOriginaltitel, UNGLEICH, "x"}}, {1}, nullptr, nullptr, nullptr},
    {"KritikAehnlichEmptyMatchesEveryValuePresent", {{fKritik, AEHNLICH, ""}}, {1}, nullptr, nullptr, "**"},
    // Editions and yes/no
    {"AuflageKeine", {{fAuflage, IST, "0"}}, {2, 150}, "h.Auflage=0", "Auflage = Keine ", nullptr},
    {"AuflageUngleich", {{fAuflage, UNGLEICH, "1"}}, {2, 5, 12, 100, 150}, "h.Auflage<>1", "Auflage ungleich 1 ",
     nullptr},
    {"AuflageKleiner", {{fAuflage, KLEINER, "2"}}, {1, 2, 150, 99999}, "h.Auflage<2", nullptr, nullptr},
    {"AuflageGroesser", {{fAuflage, GROESSER, "2"}}, {12, 100}, "h.Auflage>2", "Auflage größer als 2 ", nullptr},
    {"GelesenJa", {{fGelesen, IST, "Ja"}}, {1, 5, 100}, "h.GL<>0", "Gelesen = Ja ", nullptr},
    {"GelesenNein", {{fGelesen, IST, "Nein"}}, {2, 12, 150, 99999}, "h.GL=0", "Gelesen = Nein ", nullptr},
    {"Risszeichnung", {{fRisszeichnung, IST, "Ja"}}, {1}, "g.RZ<>0", "Rißzeichnung = Ja ", nullptr},
    // Dates
    {"DatumIst", {{fDatum, IST, "1961-09-08"}}, {1}, "d.Ersterscheinung=DateValue('08.09.1961')",
     "Ersterscheinung = 08-09-1961 ", nullptr},
    {"DatumUngleich", {{fDatum, UNGLEICH, "1961-09-08"}}, {2, 12}, nullptr, nullptr, nullptr},
    {"DatumKleiner", {{fDatum, KLEINER, "1961-09-15"}}, {1}, nullptr, nullptr, nullptr},
    {"DatumGroesser", {{fDatum, GROESSER, "1962-01-01"}}, {12}, nullptr, "Ersterscheinung größer als 01-01-1962 ",
     nullptr},
    {"AenderungIstIsTheDaysPrefix",
     {{fAenderung, IST, "2023-12-17"}},
     {1},
     "h.Nr IN (SELECT s.Nr FROM Status s WHERE s.ENum=1 AND s.StatusWert LIKE '2023-12-17*')",
     "Letzte Änderung = 17-12-2023 ",
     nullptr},
    {"AenderungUngleich", {{fAenderung, UNGLEICH, "2023-12-17"}}, {2, 5}, nullptr,
     "Letzte Änderung ungleich 17-12-2023 ", nullptr},
    {"AenderungKleiner", {{fAenderung, KLEINER, "2023-12-17"}}, {5}, nullptr, nullptr, nullptr},
    {"AenderungGroesserFindsThatDayToo", {{fAenderung, GROESSER, "2023-12-17"}}, {1, 2}, nullptr, nullptr, nullptr},
    {"VerleihdatumGroesser",
     {{fVerleihdatum, GROESSER, "2023-12-01"}},
     {1},
     "h.Nr IN (SELECT s.Nr FROM Status s WHERE s.ENum=18 AND s.StatusWert>'2023-12-01' AND "
     "s.StatusWert<>'')",
     "Verleihdatum größer als 01-12-2023 ",
     nullptr},
    {"VerleihdatumKleiner", {{fVerleihdatum, KLEINER, "2023-12-01"}}, {12}, nullptr, nullptr, nullptr},
    {"VerleihdatumIst", {{fVerleihdatum, IST, "2024-01-05"}}, {1}, nullptr, nullptr, nullptr},
    {"VerleihdatumUngleich", {{fVerleihdatum, UNGLEICH, "2024-01-05"}}, {12}, nullptr, nullptr, nullptr},
    // Cycles
    {"ZyklusDigitsBecomeTheNumeral", {{fZyklus, IST, "12"}}, {12}, "h.Zyklus='XII'", "Zyklus = 'XII' ", "XII"},
    {"ZyklusLowerCase", {{fZyklus, IST, "xii"}}, {12}, "h.Zyklus='XII'", nullptr, "XII"},
    {"ZyklusUngleich", {{fZyklus, UNGLEICH, "I"}}, {5, 12, 100, 99999}, "h.Zyklus<>'I'", nullptr, nullptr},
    {"ZyklusKleinerTakesNoCycleAndEmptyCodes", {{fZyklus, KLEINER, "II"}}, {1, 2, 100}, nullptr,
     "Zyklus kleiner als 'II' ", "II"},
    {"ZyklusKleinerTheLowestGivesNoCycle", {{fZyklus, KLEINER, "I"}}, {100}, nullptr, nullptr, nullptr},
    {"ZyklusKleinerAboveAllTakesEveryCode", {{fZyklus, KLEINER, "L"}}, {1, 2, 5, 12, 100, 99999}, nullptr, nullptr,
     nullptr},
    {"ZyklusGroesser", {{fZyklus, GROESSER, "II"}}, {12, 99999}, "(h.Zyklus='IX' OR h.Zyklus='XII')",
     "Zyklus größer als 'II' ", nullptr},
    {"ZyklusGroesserTheHighestSelectsNothing", {{fZyklus, GROESSER, "XII"}}, {}, "(h.Zyklus='-0')", nullptr, nullptr},
    {"ZyklusGroesserACodeNoEntryCarries", {{fZyklus, GROESSER, "V"}}, {12, 99999}, "(h.Zyklus='IX' OR h.Zyklus='XII')",
     nullptr, nullptr},
    // Links between rows: AND before OR before XOR
    {"AndBindsBeforeOr",
     {{fGelesen, IST, "Ja", UND}, {fAuflage, IST, "1", ODER}, {fNr, IST, "12"}},
     {1, 12},
     "h.GL<>0 AND h.Auflage=1 OR h.Nr=12",
     "Gelesen = Ja UND Auflage = 1 ODER Nummer = 12 ",
     nullptr},
    {"Exor",
     {{fGelesen, IST, "Ja", EXOR}, {fAuflage, IST, "1"}},
     {5, 100, 99999},
     "((CASE WHEN h.GL<>0 THEN 1 ELSE 0 END) <> (CASE WHEN h.Auflage=1 THEN 1 ELSE 0 END))",
     "Gelesen = Ja ENTWEDER ODER Auflage = 1 ",
     nullptr},
    {"OrBindsBeforeExor",
     {{fNr, IST, "1", ODER}, {fNr, IST, "2", EXOR}, {fGelesen, IST, "Ja"}},
     {2, 5, 100},
     "((CASE WHEN h.Nr=1 OR h.Nr=2 THEN 1 ELSE 0 END) <> (CASE WHEN h.GL<>0 THEN 1 ELSE 0 END))",
     "Nummer = 1 ODER Nummer = 2 ENTWEDER ODER Gelesen = Ja ",
     nullptr},
    {"AndBindsBeforeExor",
     {{fGelesen, IST, "Ja", EXOR}, {fAuflage, IST, "0", UND}, {fNr, IST, "2"}},
     {1, 2, 5, 100},
     nullptr,
     nullptr,
     nullptr},
    {"ThreeRowsExor",
     {{fNr, IST, "1", EXOR}, {fGelesen, IST, "Ja", EXOR}, {fAuflage, IST, "1"}},
     {1, 5, 100, 99999},
     "(((CASE WHEN h.Nr=1 THEN 1 ELSE 0 END) <> (CASE WHEN h.GL<>0 THEN 1 ELSE 0 END)) <> "
     "(CASE WHEN h.Auflage=1 THEN 1 ELSE 0 END))",
     "Nummer = 1 ENTWEDER ODER Gelesen = Ja ENTWEDER ODER Auflage = 1 ",
     nullptr},
    {"StatusRowExorAnotherRowTestsTheEntry", {{fZustand, IST, "gut", EXOR}, {fGelesen, IST, "Ja"}}, {2, 5, 100},
     nullptr, nullptr, nullptr},
    {"TwoLinkRowsHoldForOneLink", {{fLinkZu, IST, "5", UND}, {fLinktext, IST, "Rückblick"}}, {1}, nullptr, nullptr,
     nullptr},
    {"TwoLinkRowsOfTwoLinksFindNothing", {{fLinkZu, IST, "2", UND}, {fLinktext, IST, "Rückblick"}}, {}, nullptr,
     nullptr, nullptr},
};

// WithParamInterface adds just the parameter. FilterTest already brings GoogleTest's Test base
// class, so TestWithParam in its place would bring a second one and make the class ambiguous.
class FilterQueryTest : public FilterTest, public ::testing::WithParamInterface<QueryCase> {};

// Runs once per table row, with a fixture object built anew each time. The checks are EXPECTs
// wherever possible, so a wrong condition, description or text box is reported next to the wrong
// entries, which often explains them.
TEST_P(FilterQueryTest, FindsTheEntriesAndDescribesTheFilter) {
  const QueryCase& c = GetParam();
  // The one step that acts. What follows reads the outcome it returned or the grids it left
  // behind, so a single run serves all the checks of a case.
  const FilterOutcome out = Run(c.rows);
  QStringList expected;
  // The outcome holds its numbers as strings, so the expected ones are converted too. They are not
  // sorted afterwards: as text, 100 would come before 12.
  for (int nr : c.found) expected << QString::number(nr);
  // The case picks the branch, not the outcome. If the outcome picked it, a filter that wrongly
  // found nothing would pass as an expected empty result.
  if (c.found.empty()) {
    EXPECT_FALSE(out.shown);
    // The whole list of titles is compared, so a second message fails the case just as a different
    // one does.
    EXPECT_EQ(out.boxTitles, QStringList({QStringLiteral("Keine Einträge vorhanden")}));
    // An empty result must leave the whole list both current and in view. The two are checked
    // apart, since the global could be right while the widget is hidden.
    EXPECT_EQ(g_CurrentGrid, list());
    EXPECT_TRUE(list()->visible());
  } else {
    EXPECT_TRUE(out.shown);
    EXPECT_EQ(out.numbers, expected);
    // A result comes without a message, even where the run has changed the typed text, as with
    // 123456 turned into 99999.
    EXPECT_TRUE(out.boxTitles.isEmpty());
  }
  // The guard is needed because fromUtf8 turns nullptr into an empty string: without it, a case
  // that leaves the condition open would demand an empty one. The two guards below do the same for
  // their fields.
  if (c.where) {
    EXPECT_EQ(out.where, QString::fromUtf8(c.where));
  }
  if (c.description) {
    // Texts such as größer and Rißzeichnung stand in the table as UTF-8; decoded in another way,
    // their special letters would differ from a correct description.
    EXPECT_EQ(out.description, QString::fromUtf8(c.description));
  }
  if (c.textAfter) {
    // An ASSERT, because it leaves the test when no text came back, before texts[0] reaches past
    // the end of the list.
    ASSERT_FALSE(out.texts.isEmpty());
    EXPECT_EQ(out.texts[0], QString::fromUtf8(c.textAfter));
  }
}

// ValuesIn takes the whole table, so a new row becomes a new test with no further step. The lambda
// names each test after its row, as in
// Fields/FilterQueryTest.FindsTheEntriesAndDescribesTheFilter/NrKleiner; otherwise the row's index
// would stand there, and an insertion would rename the tests behind it.
INSTANTIATE_TEST_SUITE_P(Fields, FilterQueryTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

}  // namespace
