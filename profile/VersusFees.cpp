/*
 * Answers a tier's entry fee from either a live table owned by the caller or a copy held here.
 * attach() and keep() each clear the other source, so at most one is set after any call.
 */
#include "profile/VersusFees.h"

const std::vector<VersusTier>* VersusFees::live_ = nullptr;
std::optional<std::vector<VersusTier>> VersusFees::kept_;

void VersusFees::attach(const std::vector<VersusTier>* table) {
    live_ = table;
    kept_.reset();
}

void VersusFees::release(const std::vector<VersusTier>* table) {
    if (!table || live_ != table) return;
    kept_ = *table;
    live_ = nullptr;
}

void VersusFees::keep(std::vector<VersusTier> tiers) {
    live_ = nullptr;
    kept_ = std::move(tiers);
}

bool VersusFees::known() { return live_ || kept_; }

std::optional<std::int32_t> VersusFees::fee(std::int32_t tier) {
    const std::vector<VersusTier>* table = live_ ? live_ : kept_ ? &*kept_ : nullptr;
    // The tier is a zero-based row: with 3 rows, 0 to 2 have a fee and 3 gives nothing.
    if (!table || tier < 0 || tier >= static_cast<std::int32_t>(table->size())) return std::nullopt;
    return (*table)[static_cast<std::size_t>(tier)].fee;
}
