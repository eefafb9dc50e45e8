// Plain counters. Counter is a number with arithmetic that gives new counters; ReferenceCounter counts references and
// lets the count go below zero without complaint.
#pragma once

#include <string>

namespace toolbox {

// A value type over a double, so fractions survive: 1 divided by 2 is 0.5. The binary operators
// leave their operands alone; Set, Increment and Decrement change the counter in place.
class Counter {
public:
    // Being explicit, it keeps a bare number from turning into a Counter unnoticed; the mixed
    // operators therefore take the number on the right only.
    explicit Counter(double value = 0) : value_(value) {}
    double Get() const { return value_; }
    void Set(double value) { value_ = value; }
    void Increment() { ++value_; }
    void Decrement() { --value_; }
    std::string ToString() const;

    Counter operator-() const { return Counter(-value_); }
    friend Counter operator+(const Counter& a, const Counter& b) { return Counter(a.value_ + b.value_); }
    friend Counter operator-(const Counter& a, const Counter& b) { return Counter(a.value_ - b.value_); }
    friend Counter operator*(const Counter& a, const Counter& b) { return Counter(a.value_ * b.value_); }
    friend Counter operator/(const Counter& a, const Counter& b) { return Counter(a.value_ / b.value_); }
    friend Counter operator+(const Counter& a, double b) { return Counter(a.value_ + b); }
    friend Counter operator-(const Counter& a, double b) { return Counter(a.value_ - b); }
    friend Counter operator*(const Counter& a, double b) { return Counter(a.value_ * b); }
    friend Counter operator/(const Counter& a, double b) { return Counter(a.value_ / b); }
    friend bool operator==(const Counter& a, const Counter& b) { return a.value_ == b.value_; }
    // Doubles order partially: with a NaN on either side, <, > and == are all false.
    friend auto operator<=>(const Counter& a, const Counter& b) { return a.value_ <=> b.value_; }

private:
    double value_;
};

// Counts only: reaching 0 triggers nothing, so the user has to read the count and act. The int is
// not atomic, so sharing one between threads needs outside locking.
class ReferenceCounter {
public:
    void AddRef() { ++references_; }
    void Release() { --references_; }
    int GetNReferences() const { return references_; }

private:
    int references_ = 0;
};

}  // namespace toolbox
