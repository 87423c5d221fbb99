# Precompiled Qt headers. Almost every file includes Qt's large headers, and parsing them
# again for each of the build's files was most of its time. Two precompiled headers are
# made, one without and one with the widgets, so the screen-free floors still fail to
# build if they reach for a widget; every target that compiles C++ reuses the one that
# fits what it links. Within one build directory all targets share the compiler flags,
# which a precompiled header needs; the defines that differ between targets (QT_*_LIB,
# TARVELO_*) are not looked at by these headers. The QtTest headers stay out: they read
# the per-directory QT_TESTCASE_BUILDDIR, so no one precompiled copy fits every test.
#
# With ccache as the compiler launcher, set CCACHE_SLOPPINESS=pch_defines,time_macros
# or configure with -DTARVELO_PCH=OFF, or ccache will not cache the files that use them.

set(TARVELO_PCH_CORE_HEADERS
  <algorithm> <array> <functional> <memory> <optional> <vector>
  <QByteArray> <QString> <QStringList> <QVector> <QList> <QHash> <QMap> <QObject>
  <QFile> <QDir> <QFileInfo> <QDateTime> <QTimer> <QPointer> <QUrl> <QCoreApplication>
  <QElapsedTimer> <QRegularExpression> <QSaveFile> <QLocale> <QThread> <QProcess>
  <QImage> <QColor> <QFont> <QIcon> <QPainter>)
set(TARVELO_PCH_WIDGETS_HEADERS ${TARVELO_PCH_CORE_HEADERS}
  <QWidget> <QApplication> <QLabel> <QPushButton> <QToolButton> <QRadioButton>
  <QLineEdit> <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QDialog> <QFrame> <QMessageBox>
  <QScrollArea> <QStyle> <QKeyEvent> <QCloseEvent>)

# Whether `target` links, directly or through other targets, the Qt modules that decide
# which precompiled header it can use.
function(_tarvelo_pch_links target out_gui out_widgets)
  set(gui OFF)
  set(widgets OFF)
  set(queue ${target})
  set(seen "")
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    if(item STREQUAL "Qt6::Gui")
      set(gui ON)
    elseif(item STREQUAL "Qt6::Widgets")
      set(widgets ON)
    endif()
    set(links "")
    get_target_property(type ${item} TYPE)
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:([^>]*)>$" "\\1" link "${link}")
      if(NOT link MATCHES "^\\$<")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out_gui} ${gui} PARENT_SCOPE)
  set(${out_widgets} ${widgets} PARENT_SCOPE)
endfunction()

function(_tarvelo_pch_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tarvelo_pch_collect_targets(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Call once, at the end of the top-level CMakeLists.txt, after every target is defined.
function(tarvelo_precompile_qt_headers)
  set(host_source ${CMAKE_BINARY_DIR}/tarvelo_pch_host.cpp)
  file(CONFIGURE OUTPUT ${host_source} CONTENT "// Builds the precompiled Qt headers.\n")
  add_library(tarvelo_pch_core OBJECT ${host_source})
  target_link_libraries(tarvelo_pch_core PRIVATE Qt6::Core Qt6::Gui)
  target_precompile_headers(tarvelo_pch_core PRIVATE ${TARVELO_PCH_CORE_HEADERS})
  add_library(tarvelo_pch_widgets OBJECT ${host_source})
  target_link_libraries(tarvelo_pch_widgets PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(tarvelo_pch_widgets PRIVATE ${TARVELO_PCH_WIDGETS_HEADERS})
  set_target_properties(tarvelo_pch_core tarvelo_pch_widgets PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)

  _tarvelo_pch_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target MATCHES "^tarvelo_pch_")
      continue()
    endif()
    get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
    if(disabled)
      continue()
    endif()
    _tarvelo_pch_links(${target} gui widgets)
    if(widgets)
      target_precompile_headers(${target} REUSE_FROM tarvelo_pch_widgets)
    elseif(gui)
      target_precompile_headers(${target} REUSE_FROM tarvelo_pch_core)
    endif()
  endforeach()
endfunction()
