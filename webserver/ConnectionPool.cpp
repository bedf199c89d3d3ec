#include "webserver/ConnectionPool.h"

#include "webserver/ConnectionGuard.h"

TConnectionPool::TConnectionPool(const TWebLimits& limits) : limits_(limits) {}

bool TConnectionPool::MakeRoom(const QHostAddress& address) {
    if (perAddress_.value(address) >= limits_.perAddress && !PushOutOldestWaiting(&address)) {
        return false;
    }
    return open_.load() < limits_.HardLimit() || PushOutOldestWaiting(nullptr);
}

void TConnectionPool::Join(TConnectionGuard* guard, const QHostAddress& address) {
    const quint64 order = nextOrder_++;
    entries_.insert(guard, {address, order});
    waiting_.emplace(order, guard);
    ++perAddress_[address];
    ++open_;
}

bool TConnectionPool::Settle(TConnectionGuard* guard, bool carriesControlToken) {
    const auto entry = entries_.find(guard);
    if (entry == entries_.end()) {
        return false;
    }
    const bool ordinary = !carriesControlToken;
    if (ordinary && ordinary_ >= limits_.maxConnections) {
        // Left among the waiting: a client that never reads its refusal nor closes must not
        // hold a place that a newcomer cannot take back.
        return false;
    }
    if (entry->waiting) {
        waiting_.erase(entry->order);
        entry->waiting = false;
    }
    if (ordinary) {
        entry->ordinary = true;
        ++ordinary_;
    }
    return true;
}

void TConnectionPool::Leave(TConnectionGuard* guard) {
    const auto entry = entries_.find(guard);
    if (entry != entries_.end()) {
        Forget(entry);
    }
}

bool TConnectionPool::PushOutOldestWaiting(const QHostAddress* address) {
    for (const auto& [order, waiting] : waiting_) {
        TConnectionGuard* const guard = waiting;
        const auto entry = entries_.find(guard);
        if (address == nullptr || entry->address == *address) {
            // Forgotten now, so that the newcomer's place is free at once; the guard's own
            // leaving later finds nothing to count.
            Forget(entry);
            guard->PushOut();
            return true;
        }
    }
    return false;
}

void TConnectionPool::Forget(QHash<TConnectionGuard*, TEntry>::iterator entry) {
    if (entry->waiting) {
        waiting_.erase(entry->order);
    }
    if (entry->ordinary) {
        --ordinary_;
    }
    const auto count = perAddress_.find(entry->address);
    if (--*count == 0) {
        perAddress_.erase(count);
    }
    --open_;
    entries_.erase(entry);
}
