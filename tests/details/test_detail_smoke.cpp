#include "detail_fixture.h"

#include "platform/listview.h"

#include <QPushButton>

// The fixture itself: a window opens on the entry of the current row.
TEST_F(DetailWindowTest, OpensOnTheCurrentEntry) {
  InsertDetails(7, QStringLiteral("1995-03-02"), QStringLiteral("Sub"), {QStringLiteral("Atlan")}, QStringLiteral("Text"));
  Open(7, true);
  EXPECT_EQ(detail->windowTitle(), QStringLiteral("Detailinfo [#7]"));
  EXPECT_EQ(detail->liv_personen->text(0), QStringLiteral("Atlan"));
  EXPECT_EQ(detail->liv_status->count(), 19);
  EXPECT_FALSE(detail->btn_ok->isEnabled());
}
