// The prediction model (PPMd variant H): contexts of up to 16 preceding
// bytes, each with the symbols seen after it, information inheritance for
// new contexts, secondary escape estimation and an adaptive model for
// contexts that have seen one symbol. Shared by the decoder and the encoder:
// both run exactly the same steps, so the per-symbol steps that follow a
// coding decision live here, inline, and the coders only add the arithmetic.
#pragma once

#include <cstdint>
#include <cstring>

#include "decoder/heap_bytes.h"
#include "decoder/model_heap.h"

// The coders' per-symbol steps are inlined into their loops, so that the
// heap's address, the coder and the current context stay in registers.
#if defined(__GNUC__)
#define MRV_HOT_INLINE __attribute__((always_inline)) inline
#else
#define MRV_HOT_INLINE inline
#endif

enum : uint8_t { kMasked = 0x00, kOpen = 0xFF };

enum : uint32_t {
    kMaxOrder = 16,
    kMaxFreq = 124,     // a frequency above this halves the context
    kBinScaleBits = 14, // one-state contexts code against 2^14
    kBinScale = 1u << kBinScaleBits,
};

// 6 bytes: symbol, frequency (at most 128), child. The child is none, a text
// position (at most textEnd) or a longer context (above textEnd).
struct StateRecord {
    uint8_t symbol;
    uint8_t freq;
    uint8_t childBytes[4];

    uint32_t child() const { return load32(childBytes); }
    void setChild(uint32_t ref) { store32(childBytes, ref); }
};
static_assert(sizeof(StateRecord) == 6, "a state is 6 bytes in the heap");

// One 12-byte unit. With one state the state sits in bytes 2..7 and there is
// no freqSum and no list.
struct ContextRecord {
    uint8_t raw[12];

    uint32_t stateCount() const { return load16(raw); }
    void setStateCount(uint32_t n) { store16(raw, n); }
    // Raw bytes 2..3: with one state they are the state's symbol and
    // frequency, and the model update does read them that way.
    uint32_t freqSum() const { return load16(raw + 2); }
    void setFreqSum(uint32_t v) { store16(raw + 2, v); }
    uint32_t stateList() const { return load32(raw + 4); }
    void setStateList(uint32_t ref) { store32(raw + 4, ref); }
    uint32_t shorterContext() const { return load32(raw + 8); }
    void setShorterContext(uint32_t ref) { store32(raw + 8, ref); }
    StateRecord* onlyState() { return reinterpret_cast<StateRecord*>(raw + 2); }
};
static_assert(sizeof(ContextRecord) == kUnitSize, "a context is one unit");

struct EscapeEstimator {
    uint16_t sum;
    uint8_t shift;
    uint8_t countdown;

    // The escape scale for one use; the estimator keeps the rest.
    uint32_t takeScale()
    {
        uint32_t r = uint32_t(sum) >> shift;
        sum = uint16_t(sum - r);
        return r != 0 ? r : 1;
    }
    void noteHit()
    {
        if (shift < 7 && --countdown == 0) {
            sum = uint16_t(sum * 2);
            countdown = uint8_t(3 << shift);
            ++shift;
        }
    }
};

namespace model_tables {
extern const uint8_t suffixSizeClass[256];
extern const uint8_t diffClass[256];
extern const uint8_t highSymbolFlag[256];
extern const uint8_t escapeSeedTable[16];
extern const uint16_t binProbSeeds[8];
} // namespace model_tables

class Model {
public:
    explicit Model(ModelHeap& heap) : heap(&heap) {}

    // order 2..16 starts a fresh model; order 1 continues the model in place.
    // False when there is no heap, when order 1 finds no usable model, or
    // when the model in place fails its checks.
    bool startModel(int order);
    // What startModel asks before it touches anything: a heap, an order in
    // range, and for a continuation a model left in this heap.
    bool canStart(int order) const
    {
        if (heap->sizeBytes() == 0 || order < 1 || order > int(kMaxOrder))
            return false;
        return order >= 2 || hasModel();
    }
    void halveFrequencies(ContextRecord* ctx);
    void restartModel();

    // True when a model exists in this heap for a continuation entry.
    bool hasModel() const { return ready && readyGeneration == heap->generation(); }
    // After a damaged stream: the next continuation entry is refused.
    void dropModel() { ready = false; }

    // ---- references ----
    ContextRecord* contextAt(uint32_t ref) const
    {
        return reinterpret_cast<ContextRecord*>(base + ref);
    }
    StateRecord* stateAt(uint32_t ref) const { return reinterpret_cast<StateRecord*>(base + ref); }
    uint32_t refOf(const void* p) const { return uint32_t(static_cast<const uint8_t*>(p) - base); }
    StateRecord* listOf(const ContextRecord* ctx) const { return stateAt(ctx->stateList()); }

    // A context reference taken from the heap is used only when its unit and
    // its state list lie inside the heap and its counts make sense; then
    // everything the coders and the update touch is inside the heap. (Kept
    // to a few compares: it runs for every context entered.)
    bool validContext(uint32_t ref) const
    {
        if (ref > contextLimit)
            return false;
        const ContextRecord* ctx = contextAt(ref);
        uint32_t n = ctx->stateCount();
        if (n == 1)
            return true;
        return n - 2 <= 254 && ctx->freqSum() != 0 &&
               ctx->stateList() <= heapSize - n * uint32_t(sizeof(StateRecord));
    }

    // ---- one-state contexts ----
    uint16_t* binaryProb(ContextRecord* ctx)
    {
        const StateRecord* rs = ctx->onlyState();
        prevHighFlag = model_tables::highSymbolFlag[stateAt(hitState)->symbol];
        uint32_t shorterCount = contextAt(ctx->shorterContext())->stateCount();
        uint32_t column = lastHit + model_tables::suffixSizeClass[(shorterCount - 1) & 255] +
                          prevHighFlag + 2 * model_tables::highSymbolFlag[rs->symbol] +
                          ((uint32_t(runScore) >> 26) & 32);
        return &binProb[(rs->freq - 1) & 127][column];
    }
    void binaryHit(uint16_t* prob, ContextRecord* ctx)
    {
        StateRecord* rs = ctx->onlyState();
        hitState = refOf(rs);
        rs->freq = uint8_t(rs->freq + (rs->freq < 128));
        *prob = uint16_t(*prob + 128 - ((*prob + 32) >> 7));
        lastHit = 1;
        ++runScore;
    }
    void binaryEscape(uint16_t* prob, ContextRecord* ctx)
    {
        *prob = uint16_t(*prob - ((*prob + 32) >> 7));
        escapeSeed = model_tables::escapeSeedTable[*prob >> 10];
        maskedCount = 1;
        symbolMask[ctx->onlyState()->symbol] = kMasked;
        lastHit = 0;
        hitState = 0;
    }

    // ---- contexts of several states, first attempt ----
    void firstStateHit(ContextRecord* ctx, StateRecord* s, uint32_t scale)
    {
        lastHit = 2 * s->freq > scale ? 1 : 0;
        runScore += lastHit;
        hitState = refOf(s);
        s->freq = uint8_t(s->freq + 4);
        ctx->setFreqSum(ctx->freqSum() + 4);
        if (s->freq > kMaxFreq)
            halveFrequencies(ctx);
    }
    // s is a later state of the list (index 1 or more).
    void laterStateHit(ContextRecord* ctx, StateRecord* s)
    {
        hitState = refOf(s);
        s->freq = uint8_t(s->freq + 4);
        ctx->setFreqSum(ctx->freqSum() + 4);
        if (s->freq > s[-1].freq) {
            StateRecord t = s[0];
            s[0] = s[-1];
            s[-1] = t;
            hitState = refOf(s - 1);
            if (s[-1].freq > kMaxFreq)
                halveFrequencies(ctx);
        }
    }
    void firstEscape(ContextRecord* ctx)
    {
        prevHighFlag = model_tables::highSymbolFlag[stateAt(hitState)->symbol];
        uint32_t n = ctx->stateCount();
        maskedCount = n;
        const StateRecord* s = listOf(ctx);
        for (uint32_t i = 0; i < n; ++i)
            symbolMask[s[i].symbol] = kMasked;
        hitState = 0;
    }

    // ---- after an escape: the symbols not yet excluded ----
    enum class Descent { Found, PastOrderZero, Damaged };
    // Goes down from ctx to the next shorter context that holds a symbol
    // not yet excluded (a context with no more symbols than are excluded
    // holds none: its symbols are a subset of the longer one's), and picks
    // that context's escape estimator. Found: ctx is that context, count
    // its number of states, e the estimator and scale the escape's share.
    // PastOrderZero: the escape left the order-0 context. Damaged: a
    // reference or a count that a sound model cannot have.
    MRV_HOT_INLINE Descent escapeDescent(uint8_t* const heapBase, ContextRecord*& ctx,
                                         uint32_t& count, EscapeEstimator*& e, uint32_t& scale)
    {
        uint32_t n;
        do {
            const uint32_t shorter = ctx->shorterContext();
            if (shorter == 0)
                return Descent::PastOrderZero;
            if (++orderDrop > orderLimit || !validContext(shorter))
                return Descent::Damaged;
            currentContext = shorter;
            ctx = reinterpret_cast<ContextRecord*>(heapBase + shorter);
            n = ctx->stateCount();
        } while (n == maskedCount);
        const uint32_t open = n - maskedCount;
        if (open - 1 > 254)
            return Descent::Damaged;
        count = n;
        e = pickEstimator(ctx, open, scale);
        return Descent::Found;
    }
    EscapeEstimator* pickEstimator(const ContextRecord* ctx, uint32_t unmasked, uint32_t& scale)
    {
        uint32_t n = ctx->stateCount();
        if (n == 256) {
            scale = 1;
            return &fixedEstimator;
        }
        int shorterCount = int(contextAt(ctx->shorterContext())->stateCount());
        uint32_t column = (int(unmasked) < shorterCount - int(n) ? 1u : 0u) +
                          (ctx->freqSum() < 11 * n ? 2u : 0u) + (maskedCount > unmasked ? 4u : 0u) +
                          prevHighFlag;
        EscapeEstimator* e = &escapeEstimators[model_tables::diffClass[unmasked - 1]][column];
        scale = e->takeScale();
        return e;
    }
    void maskedHit(EscapeEstimator* e, ContextRecord* ctx, StateRecord* s)
    {
        e->noteHit();
        hitState = refOf(s);
        s->freq = uint8_t(s->freq + 4);
        ctx->setFreqSum(ctx->freqSum() + 4);
        if (s->freq > kMaxFreq)
            halveFrequencies(ctx);
        clearMask();
        runScore = runScoreReset;
    }
    // Every symbol of the context is now excluded (some already were).
    void maskedEscape(EscapeEstimator* e, uint32_t scale, const ContextRecord* ctx)
    {
        uint32_t n = ctx->stateCount();
        const StateRecord* s = listOf(ctx);
        for (uint32_t i = 0; i < n; ++i)
            symbolMask[s[i].symbol] = kMasked;
        e->sum = uint16_t(e->sum + scale);
        maskedCount = n;
    }
    // ---- after the symbol: the next context ----
    // After every coded symbol, with the found state's child (read before
    // the update may move the state): a symbol found at the top order whose
    // state already leads to a longer context moves straight on to it;
    // anything else updates the model. `current` becomes the context of the
    // next symbol (the coders keep it in a register). False only when a
    // damaged reference was found.
    MRV_HOT_INLINE bool moveOn(uint32_t child, uint32_t& current)
    {
        return moveOnWith<true>(child, current);
    }
    // The same for a model that only ever saw its own encoder's decisions,
    // without the reference checks.
    MRV_HOT_INLINE bool moveOnTrusted(uint32_t child, uint32_t& current)
    {
        return moveOnWith<false>(child, current);
    }

    // Exclusions last for the escapes of one symbol: the symbol found behind
    // them, a model restart and a new entry start with none.
    void clearMask() { std::memset(symbolMask, kOpen, sizeof symbolMask); }

    // ---- state ----
    ModelHeap* heap;
    uint8_t* base = nullptr; // the heap's bytes, fetched at startModel
    uint32_t heapSize = 0;
    uint32_t contextLimit = 0; // the last offset at which a whole unit fits

    int orderLimit = 0;
    uint32_t currentContext = 0;
    uint32_t topContext = 0;
    uint32_t hitState = 0;
    int orderDrop = 0;
    int32_t runScore = 0;
    int32_t runScoreReset = 0;
    uint32_t lastHit = 0;
    uint32_t prevHighFlag = 0; // 0 or 8; never reset
    uint32_t escapeSeed = 0;   // never reset by a restart
    uint32_t maskedCount = 0;
    // Per symbol kMasked when an escape of the symbol being coded excluded
    // it, else kOpen: the all-ones form lets a scan add "freq & mask" with
    // no branch. (The compressor's stamps mean the same: a stamp is current
    // only during one symbol's escapes, and a restart clears them.)
    uint8_t symbolMask[256] = {};
    uint16_t binProb[128][64] = {};
    EscapeEstimator escapeEstimators[25][16] = {};
    EscapeEstimator fixedEstimator = {};

private:
    template <bool kChecked> MRV_HOT_INLINE bool moveOnWith(uint32_t child, uint32_t& current)
    {
        if (orderDrop == 0 && child > heap->textEnd) {
            if (kChecked && !validContext(child))
                return false;
            currentContext = topContext = child;
            current = child;
            return true;
        }
        if (!updateModelWith<kChecked>())
            return false;
        current = currentContext;
        return true;
    }
    template <bool kChecked> bool updateModelWith();
    template <bool kChecked> uint32_t extendContexts(bool skip, StateRecord* p1);
    template <bool kChecked> bool checkedContext(uint32_t ref) const
    {
        return !kChecked || validContext(ref);
    }
    bool ready = false;
    uint32_t readyGeneration = 0;
    bool damaged = false; // set when a reference fails its check mid-update
};
