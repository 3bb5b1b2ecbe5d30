/*
 * Lends out payload writers, taking the most recently returned one first and making a new one only
 * when none is idle.
 */
#include "runtime/net/WriterPool.h"

namespace runtime::net {

PooledWriter::~PooledWriter() {
    // A moved-from handle holds no writer and returns nothing.
    if (_writer) _pool->Return(std::move(_writer));
}

PooledWriter WriterPool::Get() {
    if (_idle.empty()) return PooledWriter(*this, std::make_unique<PayloadWriter>());
    auto writer = std::move(_idle.back());
    _idle.pop_back();
    writer->Clear();
    return PooledWriter(*this, std::move(writer));
}

void WriterPool::Return(std::unique_ptr<PayloadWriter> writer) { _idle.push_back(std::move(writer)); }

}  // namespace runtime::net
