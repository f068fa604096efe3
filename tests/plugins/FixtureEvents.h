/*
 * What the fixture plug-ins are told and what they tell the tests, as files beside
 * each library: "<library>.order" holds a FixtureOrder, and every call appends a
 * FixtureEvent to "<library>.events", followed by the RecordCount records it saw.
 */
#ifndef FIXTURE_EVENTS_H
#define FIXTURE_EVENTS_H

#include "viewer/plugin/KalveroPlugin.h"

enum { FixtureGetPlgInfo = 1, FixtureShowModalForm = 2, FixturePlgFunction = 3 };

typedef struct FixtureOrder {
  TPlgInfo Info;    /* handed to the host byte for byte */
  int32_t FontSize; /* non-zero: _ShowModalForm writes it into the settings */
} FixtureOrder;

typedef struct FixtureEvent {
  int32_t Export;                /* FixtureGetPlgInfo, FixtureShowModalForm or FixturePlgFunction */
  TPlgInfo InfoOnEntry;          /* _GetPlgInfo: the block as the host handed it over */
  TPlgHost Host;
  int32_t HasSettings;           /* _ShowModalForm: the settings pointer was not null */
  TPlgProgramSettings Settings;  /* what it pointed to before the plug-in wrote */
  TPlgData Data;                 /* DataSet is only compared with NULL */
  int32_t HasDataSet;
  uint32_t DataSetStructSize;
  int32_t RecordCount;           /* records that follow the event */
} FixtureEvent;

#endif
