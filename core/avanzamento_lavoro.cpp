#include "core/avanzamento_lavoro.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t tappe = 200;

} // namespace

ascolto_avanzamento parte_di(const ascolto_avanzamento& tutto, double da, double a)
{
    if (!tutto)
        return {};
    return [tutto, da, a](double fatto) { return tutto(da + (a - da) * fatto); };
}

tappe_avanzamento::tappe_avanzamento(const ascolto_avanzamento& ascolto, std::size_t totale)
    : ascolto_(ascolto), totale_(std::max<std::size_t>(totale, 1)), salto_(std::max<std::size_t>(totale_ / tappe, 1))
{
}

std::size_t tappe_avanzamento::prima() const { return ascolto_ ? 0 : std::numeric_limits<std::size_t>::max(); }

std::size_t tappe_avanzamento::chiedi(std::size_t i)
{
    if (!ascolto_(static_cast<double>(std::min(i, totale_)) / static_cast<double>(totale_)))
        throw lavoro_annullato();
    return i + salto_;
}

std::size_t tappe_avanzamento::tratto(std::size_t da)
{
    return ascolto_ ? std::min(totale_, chiedi(da)) : totale_;
}
