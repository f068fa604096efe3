# Precompiled headers: the Qt and standard-library headers that most sources include,
# parsed once per build instead of once per source.
#
# There is one precompiled header per kind of layer, each made by a library of its own
# that links only what that kind may use, and every library of the kind reuses it:
#   pch_core    Qt Core and the standard library: the windowless layers;
#   pch_widgets pch_core's, and Qt Gui, Widgets and PrintSupport: the window layers;
#   pch_chart   pch_widgets', and QCustomPlot: the layers that draw charts.
# The tests have none: with GoogleTest precompiled a test source built no faster, since
# their time goes into the code the test macros generate, not into parsing.
# So a layer sees through its precompiled header nothing that its own links would not
# let it include: no window header reaches a windowless layer, and no project header is
# precompiled at all, so the include rules between the layers stay as they are.
#
# GCC takes a precompiled header only when every macro defined while making it is
# defined alike where it is used (else it parses the headers and warns, see
# -Winvalid-pch): the makers therefore define no more than their users all do.
option(KALVERO_PCH "Precompile the Qt headers" ON)

set(KALVERO_PCH_CORE
  <algorithm> <array> <chrono> <cstdint> <cstring> <functional> <memory> <optional>
  <string> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QLocale> <QObject> <QString>
  <QStringList>)
set(KALVERO_PCH_WIDGETS
  <QAction> <QApplication> <QCheckBox> <QDialog> <QFrame> <QGroupBox> <QHeaderView>
  <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPainter> <QPixmap> <QPointer>
  <QPushButton> <QTabWidget> <QTableWidget> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)
set(KALVERO_PCH_CHART <qcustomplot.h>)

# The library that makes one precompiled header: an empty source, the given links.
function(kalvero_pch_maker name)
  cmake_parse_arguments(P "" "" "LIBS;HEADERS" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Makes the precompiled header ${name}.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${P_LIBS} project_options)
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()

# kalvero_precompile_headers(): called once every target is defined.
function(kalvero_precompile_headers)
  if(NOT KALVERO_PCH)
    return()
  endif()
  kalvero_pch_maker(pch_core LIBS Qt6::Core HEADERS ${KALVERO_PCH_CORE})
  kalvero_pch_maker(pch_widgets LIBS Qt6::Widgets Qt6::PrintSupport
                    HEADERS ${KALVERO_PCH_CORE} ${KALVERO_PCH_WIDGETS})
  find_package(QCustomPlotQt6 REQUIRED)
  kalvero_pch_maker(pch_chart LIBS Qt6::Widgets Qt6::PrintSupport QCustomPlotQt6::QCustomPlotQt6
                    HEADERS ${KALVERO_PCH_CORE} ${KALVERO_PCH_WIDGETS} ${KALVERO_PCH_CHART})
  # Every user links the chart component, which defines this for QCustomPlot's header.
  target_compile_definitions(pch_chart PRIVATE QCUSTOMPLOT_USE_LIBRARY)

  set(core platform_core serial devicelink_core viewer_core calibration_core devtest_core devsim devsim_tool)
  set(widgets platform_widgets devicelink_forms devtest_forms devtest)
  set(chart platform_chart viewer_chart viewer_forms calibration_forms kalvero calibration)
  foreach(tier core widgets chart)
    foreach(target IN LISTS ${tier})
      if(TARGET ${target})
        target_precompile_headers(${target} REUSE_FROM pch_${tier})
      endif()
    endforeach()
  endforeach()
endfunction()
