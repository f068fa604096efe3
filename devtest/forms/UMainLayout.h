#pragma once
// The main window's measures that its parts share: the left panel with the device,
// the test panel beside it, the status bar below both.

namespace devtest {

constexpr int ClientHeight = 441;
constexpr int StatusHeight = 19;
constexpr int Panel1Width = 265, PanelTestWidth = 399;
constexpr int PanelTestHeight = ClientHeight - StatusHeight;
constexpr int Margin = 8;
constexpr int ButtonHeight = 25;
// The width inside a test tab's margins.
constexpr int SheetWidth = PanelTestWidth - 2 * Margin - 8 - 2 * Margin;

} // namespace devtest
