# Growth curves from the .dat file that bench/report.py writes: cost per item or per byte
# against size; flat lines mean linear growth.
set terminal svg size 900,420 dynamic font "sans,11" background rgb "white"
set output output
set multiplot layout 1,2
set logscale x 10
set grid
set key top left

set title "Query items: time per item"
set xlabel "query items"
set ylabel "ns per item"
set yrange [0:*]
plot data index 0 using 1:2 with linespoints lw 2 title "decodeQueryParameters", \
     data index 1 using 1:2 with linespoints lw 2 title "setQueryParameter"

set title "URL length: time per byte"
set xlabel "URL bytes"
set ylabel "ns per byte"
plot data index 2 using 1:2 with linespoints lw 2 title "Url(text)", \
     data index 3 using 1:2 with linespoints lw 2 title "toString"
unset multiplot
