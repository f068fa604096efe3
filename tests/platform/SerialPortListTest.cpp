/*
 * Fills a temporary folder with links, points the port list at it through SerialCommDir and checks
 * which entries count as ports and in what order.
 */
#include "platform/core/SerialPortList.h"
#include "tests/support/SerialCommDir.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(SerialPortList, ListsComEntriesInAscendingNumberOrder) {
  TempDir dir;
  // Only COM with a plain number counts, so COM01 is left out. Sorting by name would put COM10
  // before COM2.
  for (const char *name : {"COM10", "COM2", "COM1", "notes", "COM", "COM01", "COMx"})
    QFile::link("/dev/null", dir.file(name));
  QFile::link("/nonexistent/pts/99", dir.file("COM5")); // a device that has gone
  SerialCommDir env(dir.path());

  const auto ports = SystemSerialPorts();
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0].name, "COM1");
  EXPECT_EQ(ports[1].name, "COM2");
  EXPECT_EQ(ports[2].name, "COM10");
  EXPECT_EQ(ports[2].number, 10);
  EXPECT_EQ(ports[2].device, dir.file("COM10"));
  EXPECT_EQ(SerialPortDevice("COM2"), dir.file("COM2"));
  // Its link leads nowhere, so it has no device, just like COM3, which has no entry.
  EXPECT_TRUE(SerialPortDevice("COM5").isEmpty());
  EXPECT_TRUE(SerialPortDevice("COM3").isEmpty());
}

TEST(SerialPortList, AnEmptyFolderListsNothing) {
  TempDir dir;
  SerialCommDir env(dir.path());
  EXPECT_TRUE(SystemSerialPorts().empty());
}
