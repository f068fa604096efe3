/*
 * SplitMenuPath cuts the fixed-size MenuPath field of a plug-in's description at its backslashes,
 * and TopMenu, SubMenu and Caption pick their texts from the parts. The tests feed it raw bytes,
 * with and without a closing NUL. SameCaption, tested last, decides whether two menu texts mean
 * the same entry.
 */
#include "platform/core/Cp1251.h"
#include "viewer/core/PluginMenuPath.h"

#include <QStringList>
#include <cstring>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
// A MenuPath field holding these bytes; NUL-filled after them unless they fill it.
TPluginMenuPath Split(const QByteArray &bytes) {
  TPlgInfo info{};
  // The copy stops at the size of the field, so an input that fills it leaves no NUL behind.
  std::memcpy(info.MenuPath, bytes.constData(), std::min<std::size_t>(std::size_t(bytes.size()), sizeof info.MenuPath));
  return SplitMenuPath(info.MenuPath);
}

QStringList Parts(const TPluginMenuPath &path) {
  QStringList parts;
  for (int i = 0; i < path.Count; ++i) parts << path.Parts[std::size_t(i)];
  return parts;
}
} // namespace

TEST(PluginMenuPath, PartsTopMenuSubmenuAndCaption) {
  struct Case {
    const char *path;
    QStringList parts;
    QString top, sub, caption;
  };
  // There are at most four parts, so a fourth backslash stays in the last one as "D\E". The
  // caption is the last part, and the submenu is filled only from three parts on. An empty part
  // counts: "\X" has an empty top menu, not the default one, which is used only when there is a
  // single part.
  const Case cases[] = {
      {"A", {"A"}, "Плагины", "", "A"},
      {"a\\B", {"a", "B"}, "a", "", "B"},
      {"A\\B\\C", {"A", "B", "C"}, "A", "B", "C"},
      {"A\\B\\C\\D", {"A", "B", "C", "D"}, "A", "B", "D"},
      {"A\\B\\C\\D\\E", {"A", "B", "C", "D\\E"}, "A", "B", "D\\E"},
      {"", {""}, "Плагины", "", ""},
      {"\\X", {"", "X"}, "", "", "X"},
      {"A\\", {"A", ""}, "A", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    const TPluginMenuPath path = Split(c.path);
    EXPECT_EQ(Parts(path), c.parts);
    EXPECT_EQ(path.TopMenu(), c.top);
    EXPECT_EQ(path.SubMenu(), c.sub);
    EXPECT_EQ(path.Caption(), c.caption);
  }
}

TEST(PluginMenuPath, TextIsWindows1251) {
  const TPluginMenuPath path = Split(ToCp1251("Сервис\\Обработка"));
  EXPECT_EQ(Parts(path), QStringList({"Сервис", "Обработка"}));
}

TEST(PluginMenuPath, APartKeepsAtMost63CharactersAndTheFieldIsReadNoFurtherThanItsEnd) {
  const QByteArray hundred(100, 'x');
  const TPluginMenuPath longPart = Split("Top\\" + hundred + "\\Item");
  EXPECT_EQ(Parts(longPart), QStringList({"Top", QString(63, u'x'), "Item"}));

  // 130 bytes and no NUL: the field ends the text. The fourth part runs to the end
  // of the field and is cut too.
  const QByteArray full = "A\\B\\C\\" + QByteArray(130 - 6, 'D');
  // Six bytes of short parts and 124 letters fill the field exactly.
  ASSERT_EQ(full.size(), 130);
  const TPluginMenuPath unterminated = Split(full);
  EXPECT_EQ(Parts(unterminated), QStringList({"A", "B", "C", QString(63, u'D')}));

  const TPluginMenuPath oneLongPart = Split(QByteArray(130, 'Z'));
  EXPECT_EQ(Parts(oneLongPart), QStringList{QString(63, u'Z')});
}

TEST(PluginMenuCaption, ComparedWithoutMarksShortcutTextAndCase) {
  struct Case {
    const char *menuText, *caption;
    bool same;
  };
  // Text from the tab on is ignored, so different shortcuts still match, but a space in place of
  // the tab makes it part of the caption. A single & is dropped, even at the end, while && stands
  // for a real ampersand and so differs from a single one.
  const Case cases[] = {
      {"Файл", "файл", true},
      {"&Файл", "ФАЙЛ", true},
      {"Файл", "Фа&йл", true},
      {"Открыть...\tCtrl+O", "открыть...", true},
      {"Открыть...\tCtrl+O", "Открыть...\tCtrl+S", true},
      {"Открыть...\tCtrl+O", "Открыть... Ctrl+O", false},
      {"Save && Load", "save && load", true},
      {"Save && Load", "Save & Load", false},
      {"Плагины", "Плагин", false},
      {"", "", true},
      {"A&", "a", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(QString("%1 | %2").arg(c.menuText, c.caption).toStdString());
    EXPECT_EQ(SameCaption(c.menuText, c.caption), c.same);
  }
}
