#include "decoder/encode_entry.h"

bool EntryEncoder::begin(int order) {
    broken = false;
    rc.start(sink);
    if (order < 1 || order > int(kMaxOrder)) return broken = true, false;
    if (order == 1 && !m.hasModel()) return broken = true, false;
    if (!m.startModel(order)) return broken = true, false;
    return true;
}

bool EntryEncoder::feed(const uint8_t* data, size_t count) {
    if (broken) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!encodeSymbol(data[i])) {
            m.dropModel();
            return broken = true, false;
        }
    }
    return !rc.failed();
}

bool EntryEncoder::finish() {
    if (broken) return false;
    if (!encodeEnd()) {
        m.dropModel();
        return broken = true, false;
    }
    return rc.finish();
}

bool EntryEncoder::encodeSymbol(uint8_t symbol) {
    ContextRecord* ctx = m.contextAt(m.currentContext);
    if (ctx->stateCount() == 1) {
        uint16_t* prob = m.binaryProb(ctx);
        if (ctx->onlyState()->symbol == symbol) {
            rc.encodeBinary(0, *prob);
            m.binaryHit(prob, ctx);
        } else {
            rc.encodeBinary(*prob, kBinScale);
            m.binaryEscape(prob, ctx);
        }
    } else {
        StateRecord* s = m.listOf(ctx);
        const uint32_t scale = ctx->freqSum();
        uint32_t hi = s->freq;
        if (s->symbol == symbol) {
            rc.encode(0, hi, scale);
            m.firstStateHit(ctx, s, scale);
        } else {
            m.lastHit = 0;
            StateRecord* const end = s + ctx->stateCount();
            while (++s != end && s->symbol != symbol) hi += s->freq;
            if (s != end) {
                rc.encode(hi, hi + s->freq, scale);
                m.laterStateHit(ctx, s);
            } else {
                rc.encode(hi, scale, scale);
                m.firstEscape(ctx);
            }
        }
    }

    while (m.hitState == 0) {
        rc.normalize();
        uint32_t n;
        do {
            uint32_t shorter = ctx->shorterContext();
            // Every symbol is in the order-0 context: falling out of it here
            // means a broken model.
            if (shorter == 0 || ++m.orderDrop > m.orderLimit || !m.validContext(shorter)) return false;
            m.currentContext = shorter;
            ctx = m.contextAt(shorter);
            n = ctx->stateCount();
        } while (n == m.maskedCount);

        const uint32_t d = n - m.maskedCount;
        if (d - 1 > 254) return false;
        uint32_t scale;
        EscapeEstimator* e = m.pickEstimator(ctx, d, scale);
        StateRecord* s = m.listOf(ctx);
        StateRecord* const end = s + n;
        const uint8_t* const mask = m.symbolMask;
        uint32_t hi = 0;
        StateRecord* target = nullptr;
        uint32_t targetLow = 0;
        for (; s != end; ++s) {
            if (s->symbol == symbol && mask[symbol] == kOpen) {
                target = s;
                targetLow = hi;
            }
            hi += s->freq & mask[s->symbol];
        }
        scale += hi;
        if (target != nullptr) {
            rc.encode(targetLow, targetLow + target->freq, scale);
            m.maskedHit(e, ctx, target);
        } else {
            rc.encode(hi, scale, scale);
            m.maskedEscape(e, scale, ctx);
        }
    }

    StateRecord* hit = m.stateAt(m.hitState);
    uint32_t child = hit->child();
    if (m.orderDrop == 0 && child > m.heap->textEnd) {
        if (!m.validContext(child)) return false;
        m.currentContext = m.topContext = child;
    } else {
        if (!m.updateModel()) return false;
    }
    rc.normalize();
    return true;
}

bool EntryEncoder::encodeEnd() {
    ContextRecord* ctx = m.contextAt(m.currentContext);
    if (ctx->stateCount() == 1) {
        uint16_t* prob = m.binaryProb(ctx);
        rc.encodeBinary(*prob, kBinScale);
        m.binaryEscape(prob, ctx);
    } else {
        const StateRecord* s = m.listOf(ctx);
        uint32_t hi = 0;
        for (uint32_t i = 0; i < ctx->stateCount(); ++i) hi += s[i].freq;
        rc.encode(hi, ctx->freqSum(), ctx->freqSum());
        m.lastHit = 0;
        m.firstEscape(ctx);
    }

    for (;;) {
        rc.normalize();
        uint32_t n;
        do {
            uint32_t shorter = ctx->shorterContext();
            if (shorter == 0) return true; // out of the order-0 context: the end
            if (++m.orderDrop > m.orderLimit || !m.validContext(shorter)) return false;
            m.currentContext = shorter;
            ctx = m.contextAt(shorter);
            n = ctx->stateCount();
        } while (n == m.maskedCount);

        const uint32_t d = n - m.maskedCount;
        if (d - 1 > 254) return false;
        uint32_t scale;
        EscapeEstimator* e = m.pickEstimator(ctx, d, scale);
        const StateRecord* s = m.listOf(ctx);
        uint32_t hi = 0;
        for (uint32_t i = 0; i < n; ++i) hi += s[i].freq & m.symbolMask[s[i].symbol];
        scale += hi;
        rc.encode(hi, scale, scale);
        m.maskedEscape(e, scale, ctx);
    }
}

bool encodeEntry(Model& model, const uint8_t* data, size_t count, int order, ByteSink& sink) {
    EntryEncoder encoder(model, sink);
    return encoder.begin(order) && encoder.feed(data, count) && encoder.finish();
}
