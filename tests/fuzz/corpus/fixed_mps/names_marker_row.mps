NAME
ROWS
 N  'MARKER'
 G  r
COLUMNS
    x         r         0
ENDATA
