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

# On by default with clang only (the fuzz build). g++ 12 inlines differently with a precompiled
# header and then reports false -Warray-bounds errors inside std::string that the same file
# without one does not have, so a g++ build with -Werror would pass or fail by this setting.
# Off under ccache too, which caches nothing that uses a precompiled header unless it is set up
# for them.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(tv_pch_default ON)
else()
  set(tv_pch_default OFF)
endif()
option(TOLVAREN_PCH "Precompile the common library headers of each floor" ${tv_pch_default})

# tv_precompile(<target> <floor>): the floor's headers, precompiled for this target.
function(tv_precompile target floor)
  if(TOLVAREN_PCH)
    target_precompile_headers(${target} PRIVATE ${TV_PCH_${floor}})
  endif()
endfunction()
