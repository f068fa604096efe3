/*
 * The binary interface between kalvero and its plug-ins, for plug-in writers.
 *
 * A plug-in is a shared library (x86-64 Linux, natural alignment) named "*.so" and
 * placed in the folder of the kalvero program. At start kalvero loads every such
 * library in name order, asks it for its description with _GetPlgInfo, gives it a
 * menu item (and, if it asks, a tool button) and frees it again. A click on the item
 * loads the library anew, asks for the description again and calls _ShowModalForm or
 * _PlgFunction; the library is freed when the call returns. Nothing of a plug-in
 * stays loaded between calls.
 *
 * The three exports have C linkage and default visibility; their return values are
 * ignored. Texts are Windows-1251 and NUL-terminated, except AppPath (file-system
 * bytes). The plain C of this header compiles as C11 and as C++.
 */
#ifndef KALVERO_PLUGIN_H
#define KALVERO_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#define KALVERO_PLUGIN_ASSERT(condition) static_assert(condition, #condition)
#else
#define KALVERO_PLUGIN_ASSERT(condition) _Static_assert(condition, #condition)
#endif

#define KALVERO_PLUGIN_EXPORT __attribute__((visibility("default")))

/* TPlgInfo.Type */
enum {
  PlgTypeForm = 0,         /* _ShowModalForm without data: TPlgData.DataSet is NULL */
  PlgTypeFormWithData = 1, /* _ShowModalForm with the shown data */
  PlgTypeFunction = 2      /* _PlgFunction with the shown data */
};

/* The plug-in's description, 136 bytes, filled by _GetPlgInfo. The host hands it over
 * zeroed at every call. */
typedef struct TPlgInfo {
  int32_t Type;      /* PlgType...; any other value: a click calls nothing */
  uint8_t ShowForm;  /* Type 0 and 1: non-zero lets a click call _ShowModalForm */
  uint8_t HasButton; /* non-zero: a tool button besides the menu item */
  /* Where the item goes and its caption, parts separated by "\":
   *   "Caption"                 in the top menu "Плагины"
   *   "Top\Caption"             at the end of the top menu Top
   *   "Top\Sub\Caption"         at the end of the submenu Sub of the top menu Top
   *   "Top\Sub\Unused\Caption"  the same; a fourth part keeps any further "\"
   * Menus are found by caption without "&" and case; a missing one is made before
   * "Справка" (a top menu) or before the last item of its top menu (a submenu).
   * The host reads at most the 130 bytes of the field and at most 63 characters
   * of each part. */
  char MenuPath[130];
} TPlgInfo;

/* The host block, 760 bytes, built for each call. */
typedef struct TPlgHost {
  uint32_t Handle;    /* the main window's X11 window id; 0 where the platform has none */
  char Reserved[250]; /* the empty text */
  /* The program's folder with a trailing "/", NUL-terminated, in file-system bytes;
   * empty when the folder does not fit the field. */
  char AppPath[506];
} TPlgHost;

/* The device record of the connected device, 176 bytes; all zero before any
 * connection. */
typedef struct TPlgDeviceInfo {
  int32_t DeviceKind;    /* 0 none, 1 ВСК-4М, 2 ТРМД */
  char VersionText[100]; /* the device's version text, NUL-terminated */
  int32_t DeviceNumber;  /* 24-bit */
  int32_t SubNumbers[4]; /* devices attached to a ТРМД, -1 for none; a ВСК-4М's own number in place 0 */
  int32_t LastSubDevice; /* index in SubNumbers of the entry the ТРМД marks as the last one */
  int32_t CalibCode;     /* ВСК-4М only */
  char PortName[12];     /* "COMn" */
  int32_t PortBaud;
  int32_t LinkState; /* 0 no exchange, 1 exchanging */
  double BytesSent;
  double BytesReceived;
  int32_t BadPackets;
  uint8_t Reserved[4];
} TPlgDeviceInfo;

/* One shown row. Date is a date-time stamp as the data files hold it: milliseconds
 * since 0001-01-01 00:00 counted as day 1, that is days × 86,400,000 + milliseconds
 * of the day. Press is the load in kN; in a hardware-error row (Date 2002-01-01
 * 23:36:53.000) it is the 16-bit flags word. */
typedef struct TPlgRecord {
  double Date;
  double Press;
} TPlgRecord;

/* The rows shown in the table and chart, in their order; valid for the length of
 * the call only. */
typedef struct TPlgDataSetView {
  uint32_t StructSize; /* sizeof(TPlgDataSetView) */
  int32_t RecordCount;
  const TPlgRecord *Records;
} TPlgDataSetView;

/* The data block, 184 bytes, built for each call. */
typedef struct TPlgData {
  TPlgDeviceInfo Device;           /* a copy of the connected device's record */
  const TPlgDataSetView *DataSet; /* NULL for Type 0 */
} TPlgData;

/* The viewer's settings; _ShowModalForm receives the address of the live block, and
 * what it writes there stays in force and is stored at exit. Bytes named Reserved
 * are kept as they are. Colours are 0x00BBGGRR or 0x80000000 + a system colour
 * index; flags are 0 or 1 (any non-zero byte reads as 1). */
typedef struct TPlgGraphSettings {
  uint8_t Reserved0;
  uint8_t GraphPointVisible;
  uint8_t SetkaVisible; /* grid and frame */
  uint8_t Fon;          /* background in ColorFon */
  int32_t ColorFon;
  int32_t ColorSetka;
  int32_t ColorScale;
  int32_t ColorGraph;
  uint8_t Reserved20[12];
  int32_t LineWidth;
  uint8_t GradientVisible;
  uint8_t Reserved37[3];
  int32_t ColorStart;
  int32_t ColorEnd;
  int32_t GradientDirect; /* 0 bottom to top, 1 left to right, 2 from the centre */
  uint8_t Reserved52[4];
  uint8_t View3D;
  uint8_t LeftAxisAuto;
  uint8_t Reserved58[2];
  float LeftAxisMax; /* kN above the largest value */
  float LeftAxisMin;
  uint8_t BottomAxisAuto;
  uint8_t Reserved69[3];
  int32_t BottomAxis; /* minutes shown */
} TPlgGraphSettings;

typedef struct TPlgProgramSettings {
  int32_t TypeGraph; /* 0 line, 1 bars, 2 areas; another value reads as 0 */
  TPlgGraphSettings Graph[3];
  uint8_t PanelFiles;
  uint8_t PanelIndication;
  uint8_t PanelTable;
  uint8_t Reserved235;
  uint8_t ColorGrid;
  uint8_t Reserved237[3];
  int32_t Color1;
  int32_t Color2;
  int32_t SelectColor;
  int32_t FontColor1;
  int32_t FontColor2;
  int32_t FontSelectColor;
  int32_t Orientation; /* report page: 0 portrait, otherwise landscape */
  int32_t FontSize;
  char Font[100];
  uint8_t FontItalic;
  uint8_t FontBold;
  uint8_t PageNumVisible;
  uint8_t Reserved375;
  int32_t MargLeft; /* millimetres */
  int32_t MargTop;
  int32_t MargBottom;
  int32_t MargRight;
  int32_t ConfigPage;
  uint8_t ReportColor;
  uint8_t Reserved397[3];
} TPlgProgramSettings;

/* The exports a plug-in defines. _GetPlgInfo is required; the other two only as its
 * Type asks. */
typedef void (*TGetPlgInfoProc)(TPlgInfo *Info);
typedef void (*TShowModalFormProc)(TPlgHost *Host, TPlgProgramSettings *Settings, TPlgData *Data);
typedef void (*TPlgFunctionProc)(TPlgHost *Host, TPlgData *Data);

KALVERO_PLUGIN_EXPORT void _GetPlgInfo(TPlgInfo *Info);
KALVERO_PLUGIN_EXPORT void _ShowModalForm(TPlgHost *Host, TPlgProgramSettings *Settings, TPlgData *Data);
KALVERO_PLUGIN_EXPORT void _PlgFunction(TPlgHost *Host, TPlgData *Data);

/* The tool button's picture for a plug-in with HasButton: the bytes of a BMP file
 * (file header included), 24 × 24 pixels, magenta (FF00FF) shown transparent. A
 * larger picture is cut to its top-left 24 × 24 pixels, a smaller one keeps the rest
 * transparent. Without it, or when its header claims more bytes than the array
 * holds, the button has no picture. */
extern KALVERO_PLUGIN_EXPORT const unsigned char TOOLBARBUTTON[];

KALVERO_PLUGIN_ASSERT(sizeof(TPlgInfo) == 136);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgInfo, Type) == 0);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgInfo, ShowForm) == 4);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgInfo, HasButton) == 5);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgInfo, MenuPath) == 6);

KALVERO_PLUGIN_ASSERT(sizeof(TPlgHost) == 760);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgHost, Handle) == 0);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgHost, Reserved) == 4);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgHost, AppPath) == 254);

KALVERO_PLUGIN_ASSERT(sizeof(TPlgDeviceInfo) == 176);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, DeviceKind) == 0);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, VersionText) == 4);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, DeviceNumber) == 104);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, SubNumbers) == 108);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, LastSubDevice) == 124);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, CalibCode) == 128);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, PortName) == 132);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, PortBaud) == 144);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, LinkState) == 148);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, BytesSent) == 152);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, BytesReceived) == 160);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, BadPackets) == 168);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDeviceInfo, Reserved) == 172);

KALVERO_PLUGIN_ASSERT(sizeof(TPlgRecord) == 16);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgRecord, Press) == 8);
KALVERO_PLUGIN_ASSERT(sizeof(TPlgDataSetView) == 16);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDataSetView, RecordCount) == 4);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgDataSetView, Records) == 8);

KALVERO_PLUGIN_ASSERT(sizeof(TPlgData) == 184);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgData, Device) == 0);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgData, DataSet) == 176);

KALVERO_PLUGIN_ASSERT(sizeof(TPlgGraphSettings) == 76);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, GraphPointVisible) == 1);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, SetkaVisible) == 2);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, Fon) == 3);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, ColorFon) == 4);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, ColorSetka) == 8);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, ColorScale) == 12);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, ColorGraph) == 16);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, LineWidth) == 32);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, GradientVisible) == 36);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, ColorStart) == 40);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, ColorEnd) == 44);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, GradientDirect) == 48);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, View3D) == 56);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, LeftAxisAuto) == 57);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, LeftAxisMax) == 60);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, LeftAxisMin) == 64);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, BottomAxisAuto) == 68);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgGraphSettings, BottomAxis) == 72);

KALVERO_PLUGIN_ASSERT(sizeof(TPlgProgramSettings) == 400);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, Graph) == 4);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, PanelFiles) == 232);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, PanelIndication) == 233);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, PanelTable) == 234);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, ColorGrid) == 236);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, Color1) == 240);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, Color2) == 244);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, SelectColor) == 248);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, FontColor1) == 252);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, FontColor2) == 256);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, FontSelectColor) == 260);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, Orientation) == 264);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, FontSize) == 268);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, Font) == 272);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, FontItalic) == 372);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, FontBold) == 373);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, PageNumVisible) == 374);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, MargLeft) == 376);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, MargTop) == 380);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, MargBottom) == 384);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, MargRight) == 388);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, ConfigPage) == 392);
KALVERO_PLUGIN_ASSERT(offsetof(TPlgProgramSettings, ReportColor) == 396);

#undef KALVERO_PLUGIN_ASSERT

#ifdef __cplusplus
}
#endif

#endif /* KALVERO_PLUGIN_H */
