#include "profile/VersusTiers.h"

const std::vector<VersusTier>* VersusTiers::live_ = nullptr;
std::optional<std::vector<VersusTier>> VersusTiers::kept_;

void VersusTiers::attach(const std::vector<VersusTier>* table) {
    live_ = table;
    kept_.reset();
}

void VersusTiers::release(const std::vector<VersusTier>* table) {
    if (!table || live_ != table) return;
    kept_ = *table;
    live_ = nullptr;
}

void VersusTiers::keep(std::vector<VersusTier> tiers) {
    live_ = nullptr;
    kept_ = std::move(tiers);
}

bool VersusTiers::known() { return live_ || kept_; }

const VersusTier* VersusTiers::at(std::int32_t tier) {
    const std::vector<VersusTier>* table = live_ ? live_ : kept_ ? &*kept_ : nullptr;
    if (!table || tier < 0 || tier >= static_cast<std::int32_t>(table->size())) return nullptr;
    return &(*table)[static_cast<std::size_t>(tier)];
}

std::optional<std::int32_t> VersusTiers::fee(std::int32_t tier) {
    const VersusTier* row = at(tier);
    return row ? std::optional<std::int32_t>(row->fee) : std::nullopt;
}
