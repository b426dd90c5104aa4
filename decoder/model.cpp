#include "decoder/model.h"

#include <cstring>

namespace {

StateRecord* findSymbol(StateRecord* list, uint32_t count, uint8_t symbol)
{
    StateRecord* s = list;
    StateRecord* const end = list + count;
    for (; s + 2 <= end; s += 2) {
        if (s[0].symbol == symbol)
            return s;
        if (s[1].symbol == symbol)
            return s + 1;
    }
    return s != end && s->symbol == symbol ? s : nullptr;
}

} // namespace

bool Model::startModel(int order)
{
    if (!canStart(order))
        return false;
    if (order >= 2) {
        base = heap->bytes();
        heapSize = heap->sizeBytes();
        contextLimit = heapSize - kUnitSize;
        orderLimit = order;
        restartModel();
        fixedEstimator.shift = 7;
        ready = true;
        damaged = false;
        readyGeneration = heap->generation();
        return true;
    }

    // A continuation: the model left by the previous entry, checked before
    // anything trusts it.
    clearMask();
    orderDrop = orderLimit;
    uint32_t ctx = topContext;
    if (!validContext(ctx))
        return dropModel(), false;
    while (contextAt(ctx)->shorterContext() != 0) {
        ctx = contextAt(ctx)->shorterContext();
        if (!validContext(ctx) || --orderDrop < 0)
            return dropModel(), false;
    }
    if (contextAt(ctx)->stateCount() < 2)
        return dropModel(), false;
    hitState = contextAt(ctx)->stateList();
    currentContext = topContext;
    return true;
}

void Model::restartModel()
{
    clearMask();
    heap->heapReset();
    runScoreReset = -(orderLimit < 12 ? orderLimit : 12) - 1;

    uint32_t rootRef = heap->takeContextUnit();
    ContextRecord* root = contextAt(rootRef);
    root->setShorterContext(0);
    orderDrop = orderLimit;
    root->setStateCount(256);
    root->setFreqSum(257);
    uint32_t listRef = heap->takeUnits(128);
    root->setStateList(listRef);
    StateRecord* list = stateAt(listRef);
    for (uint32_t i = 0; i < 256; ++i) {
        list[i].symbol = uint8_t(i);
        list[i].freq = 1;
        list[i].setChild(0);
    }
    hitState = listRef;
    currentContext = topContext = rootRef;
    runScore = runScoreReset;
    lastHit = 0;

    for (uint32_t i = 0; i < 128; ++i)
        for (uint32_t k = 0; k < 8; ++k) {
            uint16_t p = uint16_t(kBinScale - model_tables::binProbSeeds[k] / (i + 2));
            for (uint32_t m = 0; m < 64; m += 8)
                binProb[i][k + m] = p;
        }
    for (uint32_t i = 0; i < 25; ++i)
        for (uint32_t k = 0; k < 16; ++k) {
            escapeEstimators[i][k].sum = uint16_t((5 * i + 10) << 3);
            escapeEstimators[i][k].shift = 3;
            escapeEstimators[i][k].countdown = 4;
        }
}

template <bool kChecked> uint32_t Model::extendContexts(bool skip, StateRecord* p1)
{
    uint32_t pcRef = currentContext;
    ContextRecord* pc = contextAt(pcRef);
    StateRecord* hit = stateAt(hitState);
    const uint32_t up = hit->child();
    StateRecord* pending[kMaxOrder];
    uint32_t depth = 0;
    StateRecord* p = nullptr;

    bool descend = true;
    if (!skip) {
        pending[depth++] = hit;
        if (pc->shorterContext() == 0)
            descend = false;
    }
    bool haveP = false;
    if (descend && p1 != nullptr) {
        p = p1;
        pcRef = pc->shorterContext();
        pc = contextAt(pcRef);
        haveP = true;
    }
    while (descend) {
        if (!haveP) {
            pcRef = pc->shorterContext();
            if (!checkedContext<kChecked>(pcRef))
                return damaged = true, 0;
            pc = contextAt(pcRef);
            prefetchRef(
                base,
                pc->shorterContext()); // the next step down, if this one has no longer context
            p = pc->stateCount() != 1 ? findSymbol(listOf(pc), pc->stateCount(), hit->symbol)
                                      : pc->onlyState();
            if (p == nullptr)
                return damaged = true, 0;
            prefetchRef(base, p->child());
        }
        haveP = false;
        if (p->child() != up) {
            // The symbol already leads to a longer context here.
            pcRef = p->child();
            if (!checkedContext<kChecked>(pcRef))
                return damaged = true, 0;
            pc = contextAt(pcRef);
            break;
        }
        if (depth == kMaxOrder)
            return damaged = true, 0;
        pending[depth++] = p;
        if (pc->shorterContext() == 0)
            break;
    }
    if (depth == 0)
        return pcRef;

    // The new contexts all have one state: the byte that followed in the text.
    if (up == 0 || up >= heapSize)
        return damaged = true, 0;
    const uint8_t symbol = base[up];
    uint8_t freq;
    if (pc->stateCount() != 1) {
        const StateRecord* s = findSymbol(listOf(pc), pc->stateCount(), symbol);
        if (s == nullptr)
            return damaged = true, 0;
        uint32_t cf = uint32_t(s->freq) - 1;
        uint32_t s0 = pc->freqSum() - pc->stateCount() - cf;
        if (2 * cf <= s0) {
            freq = uint8_t(1 + (5 * cf > s0 ? 1 : 0));
        } else {
            if (s0 == 0)
                return damaged = true, 0;
            freq = uint8_t(1 + (2 * cf + 3 * s0 - 1) / (2 * s0));
        }
    } else {
        freq = pc->onlyState()->freq;
    }
    do {
        StateRecord* parent = pending[--depth];
        uint32_t ctxRef = heap->takeContextUnit();
        if (ctxRef == 0)
            return 0;
        ContextRecord* ctx = contextAt(ctxRef);
        ctx->setStateCount(1);
        StateRecord* only = ctx->onlyState();
        only->symbol = symbol;
        only->freq = freq;
        only->setChild(up + 1);
        ctx->setShorterContext(pcRef);
        parent->setChild(ctxRef);
        pcRef = ctxRef;
    } while (depth != 0);
    return pcRef;
}

template <bool kChecked> bool Model::updateModelWith()
{
    StateRecord* hit = stateAt(hitState);
    const uint8_t fsSymbol = hit->symbol;
    const uint32_t fsFreq = hit->freq;
    uint32_t fsChild = hit->child();
    ContextRecord* cur = contextAt(currentContext);

    auto restart = [this]() {
        restartModel();
        return true;
    };
    auto fail = [this]() {
        damaged = true;
        ready = false;
        return false;
    };

    // The shorter context learns the symbol too, while it is still rare here.
    StateRecord* p = nullptr;
    if (fsFreq < 31 && cur->shorterContext() != 0) {
        uint32_t pcRef = cur->shorterContext();
        if (!checkedContext<kChecked>(pcRef))
            return fail();
        ContextRecord* pc = contextAt(pcRef);
        if (pc->stateCount() != 1) {
            StateRecord* list = listOf(pc);
            p = findSymbol(list, pc->stateCount(), fsSymbol);
            if (p == nullptr)
                return fail();
            // New contexts start from the state's child: its unit and list
            // are the next reads when they are made.
            prefetchRef(base, p->child());
            if (p != list && p->freq >= p[-1].freq) {
                StateRecord t = p[0];
                p[0] = p[-1];
                p[-1] = t;
                --p;
            }
            if (p->freq < 115) {
                p->freq = uint8_t(p->freq + 2);
                pc->setFreqSum(pc->freqSum() + 2);
            }
        } else {
            p = pc->onlyState();
            if (p->freq < 32)
                ++p->freq;
        }
    }

    if (orderDrop == 0) {
        uint32_t next = extendContexts<kChecked>(true, p);
        if (damaged)
            return fail();
        if (next == 0)
            return restart();
        hit->setChild(next);
        currentContext = topContext = next;
        return true;
    }

    base[heap->textEnd] = fsSymbol;
    uint32_t successor = ++heap->textEnd;
    if (heap->textEnd >= heap->unitsBase)
        return restart();

    if (fsChild != 0) {
        if (fsChild <= heap->textEnd) {
            fsChild = extendContexts<kChecked>(false, p);
            if (damaged)
                return fail();
            if (fsChild == 0)
                return restart();
        }
        if (--orderDrop == 0) {
            successor = fsChild;
            if (topContext != currentContext)
                --heap->textEnd;
        }
    } else {
        hit->setChild(successor);
        fsChild = currentContext;
    }

    const uint32_t ns = cur->stateCount();
    const uint32_t s0 = cur->freqSum() - ns - (fsFreq - 1);

    // Every longer context that escaped gets the symbol as a new state. The
    // coder checked each of them on its way down to currentContext.
    uint32_t steps = 0;
    for (uint32_t pcRef = topContext; pcRef != currentContext;) {
        if (++steps > kMaxOrder)
            return fail();
        ContextRecord* pc = contextAt(pcRef);
        const uint32_t k = pc->stateCount();
        if (k >= 256)
            return fail();
        if (k != 1) {
            if ((k & 1) == 0) {
                uint32_t list = heap->growBlock(pc->stateList(), k >> 1);
                if (list == 0)
                    return restart();
                pc->setStateList(list);
            }
            uint32_t sum = pc->freqSum();
            sum += (2 * k < ns ? 1 : 0) + ((4 * k <= ns && sum <= 8 * k) ? 2 : 0);
            pc->setFreqSum(sum);
        } else {
            uint32_t listRef = heap->takeUnits(1);
            if (listRef == 0)
                return restart();
            StateRecord* list = stateAt(listRef);
            *list = *pc->onlyState();
            pc->setStateList(listRef);
            uint32_t f = list->freq;
            f = f < kMaxFreq / 4 - 1 ? 2 * f : kMaxFreq - 4;
            list->freq = uint8_t(f);
            pc->setFreqSum(f + escapeSeed + (ns > 3 ? 1 : 0));
        }
        uint32_t sum = pc->freqSum();
        uint32_t cf = 2 * fsFreq * (sum + 6);
        uint32_t sf = s0 + sum;
        uint32_t freq;
        if (cf < 6 * sf) {
            freq = 1 + (cf > sf ? 1 : 0) + (cf >= 4 * sf ? 1 : 0);
            sum += 3;
        } else {
            freq = 4 + (cf >= 9 * sf ? 1 : 0) + (cf >= 12 * sf ? 1 : 0) + (cf >= 15 * sf ? 1 : 0);
            sum += freq;
        }
        pc->setFreqSum(sum);
        StateRecord* added = listOf(pc) + k;
        added->symbol = fsSymbol;
        added->freq = uint8_t(freq);
        added->setChild(successor);
        pc->setStateCount(k + 1);
        pcRef = pc->shorterContext();
    }

    if (!checkedContext<kChecked>(fsChild))
        return fail();
    currentContext = topContext = fsChild;
    return true;
}

template bool Model::updateModelWith<true>();
template bool Model::updateModelWith<false>();

void Model::halveFrequencies(ContextRecord* ctx)
{
    StateRecord* list = listOf(ctx);
    StateRecord* hit = stateAt(hitState);
    const uint32_t oldCount = ctx->stateCount();

    // The state that overflowed goes first.
    StateRecord moved = *hit;
    for (StateRecord* s = hit; s != list; --s)
        s[0] = s[-1];
    list[0] = moved;

    list[0].freq = uint8_t(list[0].freq + 4);
    uint32_t escape = ctx->freqSum() + 4 - list[0].freq;
    const uint32_t adder = orderDrop != 0 ? 1 : 0;

    list[0].freq = uint8_t((list[0].freq + adder) >> 1);
    uint32_t sum = list[0].freq;
    for (uint32_t i = 1; i < oldCount; ++i) {
        escape -= list[i].freq;
        list[i].freq = uint8_t((list[i].freq + adder) >> 1);
        sum += list[i].freq;
        if (list[i].freq > list[i - 1].freq) {
            StateRecord t = list[i];
            uint32_t j = i;
            do {
                list[j] = list[j - 1];
                --j;
            } while (j != 0 && t.freq > list[j - 1].freq);
            list[j] = t;
        }
    }

    uint32_t newCount = oldCount;
    if (list[oldCount - 1].freq == 0) {
        // Only at the top order can a frequency of 1 halve to 0; such states
        // leave the context, and their weight moves to the escape.
        uint32_t zeros = 0;
        do {
            ++zeros;
        } while (zeros < oldCount && list[oldCount - 1 - zeros].freq == 0);
        escape += zeros;
        newCount = oldCount - zeros;
        ctx->setStateCount(newCount);
        if (newCount == 1) {
            StateRecord t = list[0];
            do {
                t.freq = uint8_t(t.freq - (t.freq >> 1));
                escape >>= 1;
            } while (escape > 1);
            heap->pushFree(ctx->stateList(), ModelHeap::unitsToClass[((oldCount + 1) >> 1) - 1]);
            *ctx->onlyState() = t;
            hitState = refOf(ctx->onlyState());
            return;
        }
    }

    sum += escape - (escape >> 1);
    ctx->setFreqSum(sum);
    const uint32_t oldUnits = (oldCount + 1) >> 1;
    const uint32_t newUnits = (newCount + 1) >> 1;
    if (oldUnits != newUnits)
        ctx->setStateList(heap->shrinkBlock(ctx->stateList(), oldUnits, newUnits));
    hitState = ctx->stateList();
}

// ---------------------------------------------------------------------------
// Notes on the model's invariants
//
// Layout. The heap holds, from the bottom: the text copy [0, textEnd), spare
// space, symbol lists and contexts carved from both ends of the unit area.
// The unit area ends exactly at the heap end, and the first context of every
// restart (order 0, 256 states) takes the last unit and is never freed.
// A reference above textEnd is a context; at most textEnd it is a text
// position whose byte is the one that followed the state's symbol there.
//
// Contexts. A context of order k+1 has a shorterContext of order k holding a
// superset of its symbols, so after an escape the shorter context always
// has at least one symbol that is not masked. Only the order-0 context has
// no shorterContext, and it always has all 256 symbols.
//
// Frequencies. A state's frequency stays at most 128 at rest; a context
// whose hit frequency passes 124 is halved. Halving at the top order may drop
// states that reach 0; at lower orders the adder keeps every state at 1 or
// more, so the superset rule above holds.
//
// Restarts. Running out of units, of text space or of a context unit
// restarts the model, which also clears the exclusion mask.
// escapeSeed and prevHighFlag survive restarts and entries.
//
// Damage. The decoder drives the model only through legal decisions, so a
// correct model never meets a bad reference; the checks (validContext, the
// symbol searches, the bounded walks) turn a broken heap into "damaged"
// instead of a stray access, and the model is then refused for continuation.
// ---------------------------------------------------------------------------
