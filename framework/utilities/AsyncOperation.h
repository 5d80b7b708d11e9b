#pragma once

// What the waiting routines need of an engine asynchronous operation (a
// resource load and the like): whether it has finished, and how far it got.
// Loaders that run asynchronously implement it.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    // 0 to 1.
    virtual float progress() const = 0;
};
