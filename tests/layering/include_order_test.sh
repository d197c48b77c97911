#!/usr/bin/env bash
# The libraries' include order: tests/layering/include_order_test.sh SOURCE_DIR
# Each source file belongs to the library of the deepest folder listed below that holds it; it may
# include the headers of its own library and of the libraries it builds on (the table, followed
# through), nothing above them. The table is the order the CMakeLists.txt files link in: a new
# dependency goes into both. Every include that breaks the order is printed as
#   FILE:LINE: LIBRARY may not include "HEADER" (LIBRARY OF HEADER)
# and the exit status is 1.
# First the check is run on tests/layering/reversed/, a tree with one reversed include planted,
# and must find exactly that one; so a check that stopped seeing anything fails too.
set -euo pipefail

# library  folder                    libraries it builds on
LIBRARIES="
core_io            core/io
core               core                      core_io
report_model       report/model              core
fr3                report/fr3                report_model
render             report/render             report_model
pdf                pdf                       render
export             export                    pdf render
fill               form/fill                 fr3 render
roster             form/roster               fill
form               form                      fill
check              form/check                form
editor_base        editor                    core
designer_commands  editor/designer/commands  fr3 render
designer           editor/designer           designer_commands editor_base form
preview            editor/preview            editor_base export fr3
mainwindow         editor/mainwindow         form roster check export preview designer editor_base
cli                cli                       form roster check export
app                app                       mainwindow
"

# Prints each include under `root` that breaks the order; fails when there is one.
check_tree() {
  local root=$1
  (cd "$root" && grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
     $(awk 'NF >= 2 { print $2 }' <<<"$LIBRARIES") 2>/dev/null | sort -u) |
  awk -v table="$LIBRARIES" '
    # The library of a path: the one whose folder is the path'"'"'s longest prefix.
    function library_of(path,   library, best, length_) {
      best = ""; length_ = 0
      for (library in folder)
        if (index(path, folder[library] "/") == 1 && length(folder[library]) > length_) {
          best = library; length_ = length(folder[library])
        }
      return best
    }
    # Marks in may[from, ...] every library `from` builds on, followed through.
    function reach(from, library,   i, n, list) {
      if ((from, library) in may) return
      may[from, library] = 1
      n = split(deps[library], list, " ")
      for (i = 1; i <= n; ++i) reach(from, list[i])
    }
    BEGIN {
      n = split(table, lines, "\n")
      for (i = 1; i <= n; ++i) {
        if (split(lines[i], fields, " ") < 2) continue
        folder[fields[1]] = fields[2]
        deps[fields[1]] = ""
        for (j = 3; j in fields; ++j) deps[fields[1]] = deps[fields[1]] " " fields[j]
        delete fields
      }
      for (library in folder) reach(library, library)
    }
    {
      file = $0; sub(/:.*/, "", file)
      line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
      header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
      from = library_of(file); to = library_of(header)
      if (from != "" && to != "" && !((from, to) in may)) {
        printf "%s:%s: %s may not include \"%s\" (%s)\n", file, line, from, header, to
        broken = 1
      }
    }
    END { exit broken }'
}

here=$(dirname "$(readlink -f "$0")")
expected='core/io/planted.h:3: core_io may not include "core/record.h" (core)'
if found=$(check_tree "$here/reversed"); then
  echo "the check found nothing in the planted tree; it must find: $expected" >&2
  exit 1
elif [ "$found" != "$expected" ]; then
  printf 'the check found in the planted tree:\n%s\nexpected:\n%s\n' "$found" "$expected" >&2
  exit 1
fi

if ! check_tree "${1:?source folder}"; then
  echo "includes against the library order (tests/layering/include_order_test.sh)" >&2
  exit 1
fi
echo "every include follows the library order"
