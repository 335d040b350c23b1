# Precompiled headers: the library headers (the standard library, Qt, QCoro, nlohmann json) that
# nearly every file of a floor includes are parsed once per floor instead of once per file. Each
# floor's set holds only headers of the Qt libraries that floor links, so a widget header still
# does not compile below ui. The project's own headers stay out: they change too often.
set(TV_PCH_QTCORE
  <algorithm> <functional> <memory> <optional> <string> <utility> <vector>
  <QByteArray> <QDateTime> <QDebug> <QDir> <QFile> <QHash> <QList> <QObject> <QPointer> <QString>
  <QStringList> <QTimer> <QUrl> <nlohmann/json.hpp>)
set(TV_PCH_CORE ${TV_PCH_QTCORE} <qcoro/qcorotask.h> <qcoro/qcoronetworkreply.h>)
set(TV_PCH_GUI ${TV_PCH_CORE} <cmath> <QColor> <QFont> <QImage> <QPainter>)
set(TV_PCH_WIDGETS ${TV_PCH_GUI}
  <QEvent> <QFontMetricsF> <QHBoxLayout> <QMouseEvent> <QPainterPath> <QVariantAnimation>
  <QVBoxLayout> <QWidget>)
set(TV_PCH_core ${TV_PCH_CORE})
set(TV_PCH_print ${TV_PCH_GUI})
set(TV_PCH_logic ${TV_PCH_GUI})
set(TV_PCH_ui ${TV_PCH_WIDGETS})
set(TV_PCH_app ${TV_PCH_WIDGETS} <QApplication> <QLabel> <QLineEdit> <QScrollArea>)
# The test back office: Qt Core and Network with nlohmann json, no QCoro.
set(TV_PCH_backoffice ${TV_PCH_QTCORE})

# Off by default under ccache, which caches nothing that uses a precompiled header unless it is
# set up for them, and saves more on the repeated builds it is used for.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(tv_pch_default OFF)
else()
  set(tv_pch_default ON)
endif()
option(TOLVAREN_PCH "Precompile the common library headers of each floor and of its tests" ${tv_pch_default})

# tv_precompile(<target> <floor>): the floor's headers, precompiled for this target alone.
function(tv_precompile target floor)
  if(TOLVAREN_PCH)
    target_precompile_headers(${target} PRIVATE ${TV_PCH_${floor}})
  endif()
endfunction()

# tv_precompile_test(<test> <floor> <floor library>): the many test programs of one floor share
# one precompiled header, built once from a small target that links the floor's library alone.
# QtTest stays out of it: Qt Test gives each folder's programs their own QT_TESTCASE_BUILDDIR,
# and a header built with one value is refused by the programs of every other folder. The whole
# of Qt Core, which <QtTest> brings, goes in.
function(tv_precompile_test target floor floor_library)
  if(NOT TOLVAREN_PCH)
    return()
  endif()
  set(donor tv_test_pch_${floor})
  if(NOT TARGET ${donor})
    set(src ${CMAKE_BINARY_DIR}/tv_test_pch.cpp)
    if(NOT EXISTS ${src})
      file(WRITE ${src} "// The precompiled header of the test programs of one floor is built with this file.\n")
    endif()
    add_library(${donor} OBJECT ${src})
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${donor} PRIVATE ${floor_library})
    target_precompile_headers(${donor} PRIVATE ${TV_PCH_${floor}} <QtCore>)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()
