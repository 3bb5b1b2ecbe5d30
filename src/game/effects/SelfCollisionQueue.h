#pragma once
// A queue that parallel batches append to, one segment per batch, read back in batch order.
// Each batch writes only its own segment, so writers never share memory, and the order of the
// records does not depend on which worker ran which batch: the result is the same on one
// worker as on many. Segments keep their capacity, so a steady frame allocates nothing.
#include <cstddef>
#include <vector>

template <class T>
class SelfCollisionQueue {
public:
    /// Appends the records of one batch.
    class ParallelWriter {
    public:
        void Enqueue(const T& record) const { _items->push_back(record); }

    private:
        friend class SelfCollisionQueue;
        explicit ParallelWriter(std::vector<T>& items) : _items(&items) {}
        std::vector<T>* _items;
    };

    SelfCollisionQueue(int batches, int reservedPerBatch) : _segments(batches) {
        for (Segment& s : _segments) s.Items.reserve(reservedPerBatch);
    }

    int Batches() const { return static_cast<int>(_segments.size()); }
    ParallelWriter AsParallelWriter(int batch) { return ParallelWriter(_segments.at(batch).Items); }

    std::size_t Count() const {
        std::size_t count = 0;
        for (const Segment& s : _segments) count += s.Items.size();
        return count;
    }

    /// Calls visit(record) for every record, batch by batch in order, and empties the queue.
    template <class Visit>
    void Drain(Visit visit) {
        for (Segment& s : _segments) {
            for (const T& record : s.Items) visit(record);
            s.Items.clear();
        }
    }

private:
    // A cache line each, so two workers appending to neighbouring batches do not contend.
    struct alignas(64) Segment {
        std::vector<T> Items;
    };
    std::vector<Segment> _segments;
};
