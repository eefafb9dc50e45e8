// Two-dimensional values of the scene: positions and offsets in design units (y down), scales, and angles in radians
// from +x towards +y.
#pragma once

#include <cmath>
#include <numbers>
#include <string>

namespace zun {

// Brings an angle into [0, 2π).
inline double NormalizeAngle(double angle) {
    constexpr double turn = 2 * std::numbers::pi;
    double result = std::fmod(angle, turn);
    if (result < 0) result += turn;
    if (result >= turn) result = 0;
    return result;
}

struct Vector {
    double x = 0;
    double y = 0;

    constexpr Vector() = default;
    constexpr Vector(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vector operator+(Vector o) const { return {x + o.x, y + o.y}; }
    constexpr Vector operator-(Vector o) const { return {x - o.x, y - o.y}; }
    constexpr Vector operator-() const { return {-x, -y}; }
    constexpr Vector operator*(double k) const { return {x * k, y * k}; }
    constexpr Vector operator/(double k) const { return {x / k, y / k}; }
    // Component-wise product and quotient, as scales combine.
    constexpr Vector operator*(Vector o) const { return {x * o.x, y * o.y}; }
    constexpr Vector operator/(Vector o) const { return {x / o.x, y / o.y}; }
    constexpr Vector& operator+=(Vector o) { return *this = *this + o; }
    constexpr Vector& operator-=(Vector o) { return *this = *this - o; }
    constexpr Vector& operator*=(double k) { return *this = *this * k; }
    constexpr bool operator==(const Vector&) const = default;

    double Length() const { return std::hypot(x, y); }
    constexpr double LengthSquared() const { return x * x + y * y; }
    constexpr double Dot(Vector o) const { return x * o.x + y * o.y; }
    constexpr double Cross(Vector o) const { return x * o.y - y * o.x; }
    // In [0, 2π); the zero vector has angle 0.
    double Angle() const { return (x == 0 && y == 0) ? 0 : NormalizeAngle(std::atan2(y, x)); }
    // The zero vector normalises to zero.
    Vector Normalized() const {
        double length = Length();
        return length == 0 ? Vector{} : Vector{x / length, y / length};
    }
    Vector Rotated(double angle) const {
        double c = std::cos(angle), s = std::sin(angle);
        return {x * c - y * s, x * s + y * c};
    }
    static Vector FromAngle(double angle, double length = 1) {
        return {std::cos(angle) * length, std::sin(angle) * length};
    }
    double DistanceTo(Vector o) const { return (*this - o).Length(); }
};

constexpr Vector operator*(double k, Vector v) {
    return v * k;
}

// A scale is a vector of factors; (1, 1) leaves a picture as it is.
using Scale = Vector;

std::string ToString(Vector v);

}  // namespace zun
