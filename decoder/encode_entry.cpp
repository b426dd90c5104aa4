#include "decoder/encode_entry.h"

#include "decoder/escape_sums.h"

namespace {

// An escape goes on to the shorter context: its list and its own shorter
// context (read by the escape estimator) are wanted next, and rarely in
// cache. Asked for before this context's symbols are masked, they arrive
// while that runs.
MRV_HOT_INLINE void prefetchEscapeTargets(const uint8_t* base, const ContextRecord* ctx)
{
    const ContextRecord* next =
        reinterpret_cast<const ContextRecord*>(base + ctx->shorterContext());
    prefetchRef(base, next->stateList());
    prefetchRef(base, next->shorterContext());
}

} // namespace

// Inlined into feed so that the coder's registers stay in registers.
MRV_HOT_INLINE bool EntryEncoder::encodeSymbol(RangeEncoder& rc, uint8_t symbol,
                                               uint8_t* const base, uint32_t& current)
{
    ContextRecord* ctx = reinterpret_cast<ContextRecord*>(base + current);
    // As in the decoder: the shorter context is wanted by the update or an
    // escape, and once the symbol is found its child is the next context;
    // both units are rarely in cache.
    prefetchRef(base, ctx->shorterContext());
    bool escaped;
    uint32_t child = 0; // the hit state's, read before the update can move the state
    if (ctx->stateCount() == 1) {
        escaped = ctx->onlyState()->symbol != symbol;
        if (!escaped) {
            child = ctx->onlyState()->child();
            prefetchRef(base, child);
        }
        uint16_t* prob = m.binaryProb(ctx);
        if (!escaped) {
            rc.encodeBinary(0, *prob);
            m.binaryHit(prob, ctx);
        } else {
            prefetchEscapeTargets(base, ctx);
            rc.encodeBinary(*prob, kBinScale);
            m.binaryEscape(prob, ctx);
        }
    } else {
        StateRecord* s = reinterpret_cast<StateRecord*>(base + ctx->stateList());
        const uint32_t scale = ctx->freqSum();
        uint32_t hi = s->freq;
        escaped = false;
        if (s->symbol == symbol) {
            child = s->child();
            prefetchRef(base, child);
            rc.encode(0, hi, scale);
            m.firstStateHit(ctx, s, scale);
        } else {
            m.lastHit = 0;
            StateRecord* const end = s + ctx->stateCount();
            while (++s != end && s->symbol != symbol)
                hi += s->freq;
            if (s != end) {
                child = s->child();
                prefetchRef(base, child);
                rc.encode(hi, hi + s->freq, scale);
                m.laterStateHit(ctx, s);
            } else {
                prefetchEscapeTargets(base, ctx);
                rc.encode(hi, scale, scale);
                m.firstEscape(ctx);
                escaped = true;
            }
        }
    }

    while (escaped) {
        rc.normalize();
        uint32_t n;
        EscapeEstimator* e;
        uint32_t scale;
        // Every symbol is in the order-0 context: falling out of it here
        // means a broken model.
        if (m.escapeDescent(m.base, ctx, n, e, scale) != Model::Descent::Found)
            return false;
        StateRecord* s = m.listOf(ctx);
        const EscapeSums sums = wideSums && n >= kWideSumsFrom
                                    ? escapeSumsWide(s, n, symbol, m.symbolMask)
                                    : escapeSumsPortable(s, n, symbol, m.symbolMask);
        StateRecord* const target = sums.at != n ? s + sums.at : nullptr;
        const uint32_t targetLow = sums.below;
        const uint32_t hi = sums.total;
        scale += hi;
        if (target != nullptr) {
            child = target->child();
            // The update follows: it finds the symbol in the shorter
            // context's list too, and goes on to the child.
            prefetchRef(base, m.contextAt(ctx->shorterContext())->stateList());
            prefetchRef(base, child);
            rc.encode(targetLow, targetLow + target->freq, scale);
            m.maskedHit(e, ctx, target);
            escaped = false;
        } else {
            prefetchEscapeTargets(base, ctx);
            rc.encode(hi, scale, scale);
            m.maskedEscape(e, scale, ctx);
        }
    }

    // The encoder's model is built only from its own input: its references
    // need no check on this hot path.
    if (!m.moveOnTrusted(child, current))
        return false;
    rc.normalize();
    return true;
}

EntryEncoder::EntryEncoder(Model& model, ByteSink& sink)
    : m(model), sink(sink), wideSums([] {
          static const bool available = wideEscapeSumsAvailable();
          return available;
      }())
{
}

bool EntryEncoder::begin(int order)
{
    broken = false;
    output.sink = &sink;
    output.total = 0;
    output.failed = false;
    rc.start(output);
    if (!m.startModel(order))
        return broken = true, false;
    return true;
}

bool EntryEncoder::feed(const uint8_t* data, size_t count)
{
    if (broken)
        return false;
    RangeEncoder coder = rc;
    // The heap's address and the current context live in registers here:
    // every byte store into the heap would otherwise make the compiler fetch
    // them again from the model, and the context is on the path from one
    // symbol to the next.
    uint8_t* const base = m.base;
    uint32_t current = m.currentContext;
    for (size_t i = 0; i < count; ++i) {
        if (!encodeSymbol(coder, data[i], base, current)) {
            m.dropModel();
            return broken = true, false;
        }
    }
    rc = coder;
    return !output.failed;
}

bool EntryEncoder::finish()
{
    if (broken)
        return false;
    if (!encodeEnd(rc)) {
        m.dropModel();
        return broken = true, false;
    }
    return rc.finish();
}

bool EntryEncoder::encodeEnd(RangeEncoder& rc)
{
    ContextRecord* ctx = m.contextAt(m.currentContext);
    if (ctx->stateCount() == 1) {
        uint16_t* prob = m.binaryProb(ctx);
        rc.encodeBinary(*prob, kBinScale);
        m.binaryEscape(prob, ctx);
    } else {
        const StateRecord* s = m.listOf(ctx);
        uint32_t hi = 0;
        for (uint32_t i = 0; i < ctx->stateCount(); ++i)
            hi += s[i].freq;
        rc.encode(hi, ctx->freqSum(), ctx->freqSum());
        m.lastHit = 0;
        m.firstEscape(ctx);
    }

    for (;;) {
        rc.normalize();
        uint32_t n;
        EscapeEstimator* e;
        uint32_t scale;
        const Model::Descent descent = m.escapeDescent(m.base, ctx, n, e, scale);
        if (descent == Model::Descent::PastOrderZero)
            return true; // out of the order-0 context: the end
        if (descent == Model::Descent::Damaged)
            return false;
        const StateRecord* s = m.listOf(ctx);
        uint32_t hi = 0;
        for (uint32_t i = 0; i < n; ++i)
            hi += s[i].freq & m.symbolMask[s[i].symbol];
        scale += hi;
        rc.encode(hi, scale, scale);
        m.maskedEscape(e, scale, ctx);
    }
}

bool encodeEntry(Model& model, const uint8_t* data, size_t count, int order, ByteSink& sink)
{
    EntryEncoder encoder(model, sink);
    return encoder.begin(order) && encoder.feed(data, count) && encoder.finish();
}
