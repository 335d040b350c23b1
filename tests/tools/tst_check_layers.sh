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

expect() { # name, expected reason (a fixed text), tree
  local name="$1" reason="$2" tree="$3" out
  out="$("$check" --root "$tree" 2>&1)"
  local rc=$?
  if [[ -z "$reason" ]]; then
    if ((rc != 0)); then echo "FAIL $name: a tree that keeps the rules was refused:"; echo "$out"; failures=$((failures + 1)); fi
  elif ((rc == 0)) || ! grep -qF -- "$reason" <<<"$out"; then
    echo "FAIL $name: expected a refusal with \"$reason\", got (rc $rc):"; echo "$out"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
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

t="$(base icon)"; printf 'void f() { auto i = TvIcon::regular(0xE5D4); }\n' > "$t/features/b/b_view.cpp"
expect "a code point outside the theme" "an icon is a name of the catalogue" "$t"

t="$(base font)"; printf 'void f() { auto f = AppFonts::text(13, 600); }\n' > "$t/ui/kit/label.cpp"
expect "a raw font size outside the theme" "a text font is a role and weight of AppTextStyles" "$t"

if ((failures)); then echo "$failures probe(s) failed"; exit 1; fi
