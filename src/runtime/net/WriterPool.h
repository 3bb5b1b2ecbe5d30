#pragma once
// Pool of payload writers for the send path: Get() hands out a cleared writer and the handle
// gives it back when it goes out of scope, so steady-state sends reuse grown buffers.
#include "runtime/net/PayloadWriter.h"

#include <memory>
#include <vector>

namespace runtime::net {

class WriterPool;

/// A writer on loan from a pool; returned to the pool on destruction.
class PooledWriter {
public:
    PooledWriter(PooledWriter&& other) noexcept = default;
    PooledWriter& operator=(PooledWriter&&) = delete;
    ~PooledWriter();

    PayloadWriter& operator*() const { return *_writer; }
    PayloadWriter* operator->() const { return _writer.get(); }

private:
    friend class WriterPool;
    PooledWriter(WriterPool& pool, std::unique_ptr<PayloadWriter> writer) : _pool(&pool), _writer(std::move(writer)) {}

    WriterPool* _pool;
    std::unique_ptr<PayloadWriter> _writer;
};

class WriterPool {
public:
    PooledWriter Get();
    /// Writers waiting in the pool (not on loan).
    std::size_t Idle() const { return _idle.size(); }

private:
    friend class PooledWriter;
    void Return(std::unique_ptr<PayloadWriter> writer);

    std::vector<std::unique_ptr<PayloadWriter>> _idle;
};

}  // namespace runtime::net
