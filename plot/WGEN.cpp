#include "WGEN.h"

stato_WGEN WGEN;
