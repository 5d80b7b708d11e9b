#pragma once
#include <cstddef>
#include <stdexcept>
#include <vector>

// A rectangular two-dimensional array indexed [x, y]: dimension 0 is x (the
// columns of a CSV grid), dimension 1 is y (its rows). Elements start as T{}.
// Access out of bounds throws std::out_of_range.
template <class T>
class Array2D {
public:
    Array2D() = default;
    Array2D(int length0, int length1)
        : length0_(length0 < 0 ? 0 : length0),
          length1_(length1 < 0 ? 0 : length1),
          data_(static_cast<std::size_t>(length0_) * static_cast<std::size_t>(length1_)) {}

    int GetLength(int dimension) const { return dimension == 0 ? length0_ : length1_; }
    int GetUpperBound(int dimension) const { return GetLength(dimension) - 1; }
    int Length() const { return length0_ * length1_; }

    T& operator()(int x, int y) { return data_[Index(x, y)]; }
    const T& operator()(int x, int y) const { return data_[Index(x, y)]; }

    friend bool operator==(const Array2D&, const Array2D&) = default;

private:
    std::size_t Index(int x, int y) const {
        if (x < 0 || x >= length0_ || y < 0 || y >= length1_)
            throw std::out_of_range("Index was outside the bounds of the array.");
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(length0_) + static_cast<std::size_t>(x);
    }

    int length0_ = 0;
    int length1_ = 0;
    std::vector<T> data_;
};
