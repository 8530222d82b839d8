#include "stato_ondalia.h"

stato_unit_ondalia unit_ondalia;
