/*
 * A plug-in written in C, as plug-in writers write them. It describes itself as its
 * order file says and writes down every call; built with and without a button picture.
 */
#define _GNU_SOURCE
#include "tests/plugins/FixtureEvents.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#if defined(FIXTURE_BUTTON) || defined(FIXTURE_BUTTON_CUT_SHORT)
/* button.bmp: 24 × 24 pixels, 24 bits, rows bottom-up: four bars on a black base line,
 * the rest magenta. The cut-short picture ends after its headers, which still name
 * the whole file's 1782 bytes. */
#include "ButtonBmp.h"
const unsigned char TOOLBARBUTTON[] = {
#ifdef FIXTURE_BUTTON
    BUTTON_BMP_BYTES
#else
    BUTTON_BMP_HEADERS
#endif
};
#endif

/* This library's path with a suffix. */
static void SidePath(const char *suffix, char *out, size_t size) {
  Dl_info self;
  memset(&self, 0, sizeof self);
  dladdr((void *)&SidePath, &self);
  snprintf(out, size, "%s%s", self.dli_fname ? self.dli_fname : "", suffix);
}

static int ReadOrder(FixtureOrder *order) {
  char path[4096];
  SidePath(".order", path, sizeof path);
  memset(order, 0, sizeof *order);
  FILE *file = fopen(path, "rb");
  if (!file) return 0;
  const size_t read = fread(order, 1, sizeof *order, file);
  fclose(file);
  return read > 0;
}

static void WriteEvent(const FixtureEvent *event, const TPlgRecord *records) {
  char path[4096];
  SidePath(".events", path, sizeof path);
  FILE *file = fopen(path, "ab");
  if (!file) return;
  fwrite(event, sizeof *event, 1, file);
  if (event->RecordCount > 0) fwrite(records, sizeof *records, (size_t)event->RecordCount, file);
  fclose(file);
}

static void WriteCall(int32_t exported, const TPlgHost *host, const TPlgProgramSettings *settings,
                      const TPlgData *data) {
  FixtureEvent event;
  memset(&event, 0, sizeof event);
  event.Export = exported;
  event.Host = *host;
  event.HasSettings = settings != NULL;
  if (settings) event.Settings = *settings;
  event.Data = *data;
  const TPlgRecord *records = NULL;
  if (data->DataSet) {
    event.HasDataSet = 1;
    event.DataSetStructSize = data->DataSet->StructSize;
    event.RecordCount = data->DataSet->RecordCount;
    records = data->DataSet->Records;
  }
  WriteEvent(&event, records);
}

void _GetPlgInfo(TPlgInfo *Info) {
  FixtureEvent event;
  memset(&event, 0, sizeof event);
  event.Export = FixtureGetPlgInfo;
  event.InfoOnEntry = *Info;
  WriteEvent(&event, NULL);
  FixtureOrder order;
  if (ReadOrder(&order)) *Info = order.Info;
}

void _ShowModalForm(TPlgHost *Host, TPlgProgramSettings *Settings, TPlgData *Data) {
  WriteCall(FixtureShowModalForm, Host, Settings, Data);
  FixtureOrder order;
  if (Settings && ReadOrder(&order) && order.FontSize != 0) Settings->FontSize = order.FontSize;
}

void _PlgFunction(TPlgHost *Host, TPlgData *Data) { WriteCall(FixturePlgFunction, Host, NULL, Data); }
