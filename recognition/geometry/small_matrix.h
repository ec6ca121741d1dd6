#pragma once
// Square matrices of a few rows, as the least-squares fits of a print's lattice need them.

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace orla {

template <std::size_t N>
using SquareMatrix = std::array<std::array<double, N>, N>;

// The inverse of a symmetric positive definite matrix, by Gauss-Jordan elimination with the
// largest pivot of each column; false when it is singular.
template <std::size_t N>
bool Invert(SquareMatrix<N> m, SquareMatrix<N>& inverse) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = 0; j < N; ++j) inverse[i][j] = i == j ? 1.0 : 0.0;
  for (std::size_t col = 0; col < N; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < N; ++r)
      if (std::abs(m[r][col]) > std::abs(m[pivot][col])) pivot = r;
    if (std::abs(m[pivot][col]) < 1e-12) return false;
    std::swap(m[col], m[pivot]);
    std::swap(inverse[col], inverse[pivot]);
    const double scale = 1.0 / m[col][col];
    for (std::size_t j = 0; j < N; ++j) {
      m[col][j] *= scale;
      inverse[col][j] *= scale;
    }
    for (std::size_t r = 0; r < N; ++r) {
      if (r == col || m[r][col] == 0.0) continue;
      const double factor = m[r][col];
      for (std::size_t j = 0; j < N; ++j) {
        m[r][j] -= factor * m[col][j];
        inverse[r][j] -= factor * inverse[col][j];
      }
    }
  }
  return true;
}

}  // namespace orla
