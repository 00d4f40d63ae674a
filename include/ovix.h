/* ovix: linear and mixed-integer optimization.  Umbrella header for C callers. */

#ifndef OVIX_H
#define OVIX_H

#include "ovix/common.h"
#include "ovix/lib.h"
#include "ovix/dmp.h"
#include "ovix/str.h"
#include "ovix/avl.h"
#include "ovix/rng.h"
#include "ovix/lpx.h"
#include "ovix/luf.h"
#include "ovix/inv.h"
#include "ovix/lpx_basis.h"
#include "ovix/lpx_print.h"
#include "ovix/spx.h"
#include "ovix/lpx_simplex.h"
#include "ovix/lpp.h"
#include "ovix/mat.h"
#include "ovix/qmd.h"
#include "ovix/ipm.h"
#include "ovix/lpx_interior.h"
#include "ovix/lpx_io.h"
#include "ovix/mpl.h"
#include "ovix/mip.h"
#include "ovix/lpx_mip.h"
#include "ovix/tsp.h"
#include "ovix/iet.h"
#include "ovix/ios.h"
#include "ovix/ovix_jni.h"

#endif
