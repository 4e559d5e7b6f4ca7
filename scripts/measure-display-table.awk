# Turns the facts that scripts/measure-display.sh gathers, one a line
# ("SIZE FIGURE PROGRAM VALUE"), into its two Markdown tables: each figure as
# a ratio to the peers and to the floor client with its goal, then the
# figures themselves as measured on this machine on this day. Every figure
# is the median of its values.
function median(key,    n, i, j, t, v) {
    n = split(values[key], v, " ")
    if (!n)
        return ""
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) {
            t = v[j]; v[j] = v[j - 1]; v[j - 1] = t
        }
    return v[int((n + 1) / 2)] + 0
}
function total(v, n,    i, t) {
    for (i = 1; i <= n; i++)
        t += v[i]
    return t + 0
}
function ratio(a, b) {
    if (a == "" || b == "" || b <= 0)
        return ""
    return a / b
}
function times(r) {
    if (r == "")
        return "—"
    return sprintf(r < 0.1 ? "%.3f×" : "%.2f×", r)
}
function number(v, unit) {
    if (v == "")
        return "—"
    return sprintf(v < 1 ? "%.3f%s" : v < 10 ? "%.2f%s" : "%.1f%s", v, unit)
}
# A peer's figure, or why it has none.
function peer(size, figure, name,    m) {
    m = median(size SUBSEP figure SUBSEP name)
    if (m == "" && kinds[figure] == "peer" && (size SUBSEP name) in drawnRuns && drawn[size, name] == 0)
        return "none"
    return m
}
function define(figure, label, unit, kind, bound) {
    order[++figures] = figure
    labels[figure] = label
    units[figure] = unit
    kinds[figure] = kind
    bounds[figure] = bound
}
{
    values[$1, $2, $3] = values[$1, $2, $3] " " $4
    if ($2 == "drew") {
        drawnRuns[$1, $3] = 1
        drawn[$1, $3] += $4
        runsOf[$1, $3]++
    }
    if (!($1 in seen)) {
        seen[$1] = 1
        sizes[++nsizes] = $1
    }
}
END {
    # kind: peer (a share of decayscreen's), floor (a share of the floor
    # client's), ms (a time), mb (two frames and 16 MB), pct (a share of a core).
    define("run_program", "running saver, program", " %", "peer", 0.25)
    define("run_server", "running saver, X server beyond idle", " %", "peer", 0.25)
    define("tick_program", "a hole's tick, program", " ms", "floor", 2)
    define("tick_server", "a hole's tick, X server", " ms", "floor", 2)
    define("wipe_program", "the paced wipe, program", " ms", "floor", 1.5)
    define("wipe_server", "the paced wipe, X server", " ms", "floor", 1.5)
    define("first", "start to first frame", " ms", "floor", 2)
    define("exit_between", "move to exit, between holes", " ms", "ms", 5)
    define("exit_wipe", "move to exit, mid-wipe", " ms", "ms4k", 16)
    define("peak", "peak memory", " MB", "mb", 16)
    define("wayland_program", "on Wayland: running saver, program", " %", "pct1080", 0.3)
    define("wayland_server", "on Wayland: sway beyond idle", " %", "none", 0)
    define("wayland_first", "on Wayland: start to first frame committed", " ms", "ms", 50)
    define("wayland_exit", "on Wayland: key (wtype) to exit", " ms", "ms", 33)

    # Both tables' rows in one walk: the ratios with their goals, then the figures.
    for (s = 1; s <= nsizes; s++) {
        size = sizes[s]
        split(size, d, "x")
        for (f = 1; f <= figures; f++) {
            figure = order[f]
            mine = median(size SUBSEP figure SUBSEP "pockmark")
            if (mine == "")
                continue
            unit = units[figure]
            # A key's way to the program gone has wtype's own time as its floor.
            floorName = figure == "wayland_exit" ? "wtype" : "floor"
            floor = median(size SUBSEP figure SUBSEP floorName)
            decay = peer(size, figure, "decayscreen")
            distort = peer(size, figure, "distort")
            kind = kinds[figure]
            bound = bounds[figure]
            goal = "—"
            met = "—"
            if (kind == "peer") {
                goal = sprintf("≤ %.2f× decayscreen", bound)
                met = decay == "none" || decay == "" ? "not shown (decayscreen did not draw)" : ratio(mine, decay) <= bound ? "yes" : "no"
            } else if (kind == "floor") {
                goal = sprintf("≤ %g× floor", bound)
                met = floor == "" ? "not shown" : ratio(mine, floor) <= bound ? "yes" : "no"
            } else if (kind == "ms" || (kind == "ms4k" && d[1] >= 3840)) {
                goal = sprintf("≤ %g ms", bound)
                met = mine <= bound ? "yes" : "no"
            } else if (kind == "mb") {
                limit = 2 * d[1] * d[2] * 4 / 1048576 + bound
                goal = sprintf("≤ %.1f MB (two frames + 16 MB)", limit)
                met = mine <= limit ? "yes" : "no"
            } else if (kind == "pct1080" && d[1] == 1920 && d[2] == 1080) {
                goal = sprintf("≤ %g %%", bound)
                met = mine <= bound ? "yes" : "no"
            }
            ratios = ratios sprintf("| %s | %s × %s | %s | %s | %s | %s | %s |\n", labels[figure], d[1], d[2],
                decay == "none" ? "not drawn" : times(ratio(mine, decay)), distort == "none" ? "not drawn" : times(ratio(mine, distort)),
                times(ratio(mine, floor)), goal, met)
            measured = measured sprintf("| %s | %s × %s | %s | %s | %s | %s |\n", labels[figure], d[1], d[2], number(mine, unit),
                (floorName == "wtype" ? "wtype alone " : "") number(floor, unit),
                decay == "none" ? "did not draw" : number(decay, unit), distort == "none" ? "did not draw" : number(distort, unit))
        }
    }
    print "| figure | at | Pockmark ÷ decayscreen | ÷ distort | ÷ floor client | goal | met |"
    print "|---|---|---|---|---|---|---|"
    printf "%s", ratios
    printf "\nOn this machine, on %s (medians of %d runs; a hole's tick and the wipe: medians of all of them in those runs):\n\n", day, runs
    print "| figure | at | Pockmark | floor client | decayscreen | distort |"
    print "|---|---|---|---|---|---|"
    printf "%s", measured
    for (s = 1; s <= nsizes; s++)
        for (n = 1; n <= 2; n++) {
            name = n == 1 ? "decayscreen" : "distort"
            if ((sizes[s] SUBSEP name) in drawnRuns)
                printf "%s%s drew on the desktop in %d of %d runs at %s%s", n == 1 && s == 1 ? "\n" : "", name, drawn[sizes[s], name],
                    runsOf[sizes[s], name], sizes[s], n == 1 ? "; " : ".\n"
        }
    for (s = 1; s <= nsizes; s++) {
        m = split(values[sizes[s], "moved_while_drawing", "pockmark"], savers, " ")
        k = split(values[sizes[s], "moved_while_drawing", "floor"], floors, " ")
        if (m + k)
            printf "Moves meant to come mid-wipe that came while the screen was being drawn, at %s: Pockmark %d of %d, floor client %d of %d.\n",
                sizes[s], total(savers, m), m, total(floors, k), k
    }
}
