#!/usr/bin/env bash
# The layer check on probe trees: each breaks one rule and must be refused with that rule's
# reason; a tree that keeps every rule passes.
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A tree that keeps the rules: core below ui below features below app.
base() {
  local t="$work/$1"
  rm -rf "$t"
  mkdir -p "$t/core/state" "$t/core/print" "$t/ui/kit" "$t/features/a" "$t/features/b" "$t/app" "$t/testing/bo"
  printf '#pragma once\n' > "$t/core/state/obs.h"
  printf '#pragma once\n#include "core/state/obs.h"\n' > "$t/core/print/pdf.h"
  printf '#pragma once\n#include "core/state/obs.h"\n' > "$t/ui/kit/button.h"
  printf '#pragma once\n#include "core/state/obs.h"\n' > "$t/features/a/a_controller.h"
  printf '#pragma once\n#include "features/a/a_controller.h"\n' > "$t/features/a/a.h"
  printf '#include "ui/kit/button.h"\n#include "features/a/a.h"\n' > "$t/features/b/b_page.cpp"
  printf '#pragma once\n' > "$t/features/b/b.h"
  printf '#pragma once\n' > "$t/features/b/b_routes.h"
  printf 'tv_feature(LOGIC a_controller.cpp)\n' > "$t/features/a/CMakeLists.txt"
  printf '#include "features/b/b_routes.h"\n#include "features/a/a.h"\n' > "$t/app/app_start.cpp"
  printf '#include "core/state/obs.h"\n' > "$t/testing/bo/server.cpp"
  echo "$t"
}

expect() { # name, expected reason (a fixed text; empty: the tree passes), tree, further options
  local name="$1" reason="$2" tree="$3" out
  shift 3
  out="$("$check" --root "$tree" "$@" 2>&1)"
  local rc=$?
  if [[ -z "$reason" ]]; then
    if ((rc != 0)); then echo "FAIL $name: a tree that keeps the rules was refused:"; echo "$out"; failures=$((failures + 1))
    else echo "ok   $name"; fi
  elif ((rc == 0)) || ! grep -qF -- "$reason" <<<"$out"; then
    echo "FAIL $name: expected a refusal with \"$reason\", got (rc $rc):"; echo "$out"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

# A feature laid out by screen over its model: the screens include the model and each other.
screens() {
  local t
  t="$(base "$1")"
  mkdir -p "$t/features/a/model" "$t/features/a/list" "$t/features/a/detail" "$t/features/a/widgets"
  printf '#pragma once\n#include "core/state/obs.h"\n' > "$t/features/a/model/a_state.h"
  printf '#pragma once\n#include "features/a/model/a_state.h"\n' > "$t/features/a/widgets/a_row.h"
  printf '#pragma once\n#include "features/a/model/a_state.h"\n#include "features/a/detail/a_detail_page.h"\n' \
    > "$t/features/a/list/a_list_page.h"
  printf '#include "features/a/a.h"\n#include "features/a/widgets/a_row.h"\n' > "$t/features/a/list/a_list_page.cpp"
  printf '#pragma once\n#include "features/a/list/a_list_page.h"\n' > "$t/features/a/detail/a_detail_page.h"
  printf '#include "features/a/list/a_list_page.h"\n' > "$t/features/a/a_routes.cpp"
  echo "$t"
}

t="$(base clean)"; expect "keeps the rules" "" "$t"

t="$(base core_up)"; printf '#include "ui/kit/button.h"\n' >> "$t/core/state/obs.h"
expect "core includes a ui header" "core is a lower floor than ui" "$t"

t="$(base print_up)"; printf '#include "ui/kit/button.h"\n' >> "$t/core/print/pdf.h"
expect "print includes a ui header" "print is a lower floor than ui" "$t"

t="$(base ui_up)"; printf '#include "features/a/a.h"\n' >> "$t/ui/kit/button.h"
expect "ui includes a feature" "ui is a lower floor than features" "$t"

t="$(base feature_inside)"; printf '#include "features/a/a_controller.h"\n' >> "$t/features/b/b_page.cpp"
expect "a feature reaches inside another" "only through its public header features/a/a.h" "$t"

t="$(base controller_ui)"; printf '#include "ui/kit/button.h"\n' >> "$t/features/a/a_controller.h"
expect "a controller includes ui" "a controller or a feature's logic includes nothing from ui/" "$t"

t="$(base logic_ui)"; printf '#pragma once\n#include "ui/kit/button.h"\n' > "$t/features/a/a_record.h"
printf 'tv_feature(LOGIC a_controller.cpp a_record.cpp)\n' > "$t/features/a/CMakeLists.txt"
expect "a logic file includes ui" "a controller or a feature's logic includes nothing from ui/" "$t"

t="$(base app_inside)"; printf '#include "features/a/a_controller.h"\n' >> "$t/app/app_start.cpp"
expect "app reaches inside a feature" "app reaches a feature only through" "$t"

t="$(base backoffice)"; printf '#include "ui/kit/button.h"\n' >> "$t/testing/bo/server.cpp"
expect "the back office includes ui" "the test back office includes core headers only" "$t"

t="$(base loop)"; mkdir -p "$t/core/utils"
printf '#pragma once\n#include "core/state/obs.h"\n' > "$t/core/utils/json.h"
printf '#include "core/utils/json.h"\n' >> "$t/core/state/obs.h"
expect "two folders include each other" "folders include each other in a loop: core/state -> core/utils" "$t"

# Every include counts: a project path in angle brackets, and a path from the file's own folder.
t="$(base angle)"; printf '#include <ui/kit/button.h>\n' >> "$t/core/state/obs.h"
expect "an angle-bracket include of a project path" "core is a lower floor than ui" "$t"

t="$(base relative_up)"; printf '#include "../a/a_controller.h"\n' >> "$t/features/b/b_page.cpp"
expect "a relative include up the tree" "includes features/a/a_controller.h: another feature is reached only" "$t"

for form in '"paint/shadow.h"' '"./paint/shadow.h"'; do
  t="$(base relative_beside)"; mkdir -p "$t/ui/kit/paint"
  printf '#pragma once\n#include "../button.h"\n' > "$t/ui/kit/paint/shadow.h"
  printf '#include %s\n' "$form" >> "$t/ui/kit/button.h"
  expect "includes from beside the file ($form) close a loop" \
    "folders include each other in a loop: ui/kit -> ui/kit/paint" "$t"
done

# No Qt Widgets header in core, print or a feature's logic, told by the installed Qt headers or,
# without them, by the built-in list of Widgets classes.
for qt in installed built-in; do
  opts=(); [[ $qt == built-in ]] && opts=(--qt-headers "$work/no-qt")
  for place in core/state/obs.h:'<QWidget>' core/print/pdf.h:'<QtWidgets/QLabel>' \
    features/a/a_controller.h:'<QtWidgets>' features/a/a_record.h:'<QAbstractItemView>' \
    features/a/a_record.h:'<QApplication>'; do
    file="${place%%:*}" header="${place#*:}"
    t="$(base widgets)"; printf '#include %s\n' "$header" >> "$t/$file"
    printf 'tv_feature(LOGIC a_controller.cpp a_record.cpp)\n' > "$t/features/a/CMakeLists.txt"
    expect "$file includes $header ($qt Qt headers)" \
      "includes $header: core and a feature's logic include no Qt Widgets header" "$t" "${opts[@]}"
  done
  t="$(base gui)"; printf '#include <QFont>\n#include <QAction>\n#include <QShortcut>\n' >> "$t/core/state/obs.h"
  printf '#include <QWidget>\n#include <QtWidgets/QLabel>\n' >> "$t/features/b/b_page.cpp"
  expect "Gui headers in core, Widgets in a page ($qt Qt headers)" "" "$t" "${opts[@]}"
done

# Outside ui/theme no code point of the icon font, in whatever form, and no font size of its own.
for form in 'TvIcon::regular(0xE5D4)' 'TvIcon::regular(char16_t(0xE1A4))' "TvIcon::bold(u'\\ue1a4')" \
  'TvIcon(0xe1a4, true)' 'QString(QChar(0xE1A4))' 'QString::fromUtf16(u"\uE1A4")' 'AppFonts::icons(16)'; do
  t="$(base icon)"; printf 'void f() { auto i = %s; }\n' "$form" > "$t/features/b/b_view.cpp"
  expect "a code point outside the theme: $form" "an icon is a name of the catalogue" "$t"
done
for form in 'AppFonts::text(13, 600)' 'f.setPixelSize(12)' 'f.setPixelSize(qMax(8, int(width() * 0.4)))' \
  'f.setPointSize(10)' 'f.setPointSizeF(9.5)' 'QFont(family, 12)' 'QFont g(QStringLiteral("Mono"), 12)'; do
  t="$(base font)"; printf 'void f() { %s; }\n' "$form" > "$t/ui/kit/label.cpp"
  expect "a raw font size outside the theme: $form" "a text font is a role and weight of AppTextStyles" "$t"
done
t="$(base one_way_kept)"; mkdir -p "$t/ui/theme"
printf 'void f() { g(QChar(0x2026), QColor(0xE5E5E5), AppIcons::wrench, TvIcon(), QFont(family)); }\n' \
  > "$t/features/b/b_view.cpp"
printf 'void f() { f.setPixelSize(AppTextStyles::font(TextRole::note).pixelSize()); f.setPixelSize(f.pixelSize() - 1); }\n' \
  > "$t/ui/kit/label.cpp"
printf 'static constexpr TvIcon x = TvIcon::regular(0xE4F6);\nQFont f() { return AppFonts::text(13, 600); }\n' \
  > "$t/ui/theme/app_icons.h"
expect "names, roles and sizes of a role outside the theme, code points and sizes inside it" "" "$t"

# A feature's model sits below its screens; the screens of one feature are one folder for loops.
t="$(screens screens)"; expect "the screens of a feature include each other and the model" "" "$t"

for target in '"features/a/list/a_list_page.h"' '"../a.h"' '<features/a/widgets/a_row.h>'; do
  t="$(screens model_up)"; printf '#include %s\n' "$target" >> "$t/features/a/model/a_state.h"
  expect "a feature's model includes $target" "a feature's model includes nothing of its screens" "$t"
done

t="$(screens model_loop)"; printf '#include "features/a/a.h"\n' >> "$t/features/a/model/a_state.h"
expect "a model and its screens in a loop" "folders include each other in a loop: features/a -> features/a/model" "$t"

t="$(screens features_loop)"; printf '#pragma once\n#include "features/a/a.h"\n' > "$t/features/b/b.h"
printf '#include "features/b/b.h"\n' >> "$t/features/a/list/a_list_page.cpp"
expect "the folders of two features in a loop" "folders include each other in a loop: features/a -> features/b" "$t"

if ((failures)); then echo "$failures probe(s) failed"; exit 1; fi
