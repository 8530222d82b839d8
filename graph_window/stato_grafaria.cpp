#include "stato_grafaria.h"

stato_Grafaria Grafaria;
