#include "plot/WGEN.h"

stato_WGEN WGEN;
