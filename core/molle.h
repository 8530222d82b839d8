#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

// The law of the spring: force against displacement.
enum class legame : std::uint8_t {
    elastico,        // F = k·y, always
    elastoplastico,  // elastic–perfectly plastic
    bilineare,       // kinematic hardening, post-yield stiffness α·k
    clough,          // peak-oriented stiffness degradation with hardening α
};

// The law's name as the command line writes it ("elastoplastico").
std::string_view nome_legame(legame l);
// The law of that name; none for any other text.
std::optional<legame> legame_da_nome(std::string_view nome);

// The spring as the user chooses it; the strength means nothing to the elastic one.
struct legame_molla {
    legame tipo = legame::elastico;
    double forza_snervamento = std::numeric_limits<double>::infinity();  // F_y, N
    double incrudimento = 0.0;  // α, the post-yield stiffness over k; 0 for elastoplastico
    double forza_elastica = 0.0;  // F_0 when F_y came from R = F_0/F_y, N; 0 otherwise
};

// How the user gives the strength.
enum class resistenza_data : std::uint8_t {
    forza,        // F_y, N
    spostamento,  // u_y, m: F_y = k·u_y
    riduzione,    // R: F_y = F_0/R, F_0 the peak elastic force on the record
};

// The spring as chosen in the window's Legame tab or with --legame: its strength is
// known only with the oscillator (u_y) and the record (R).
struct scelta_legame {
    legame tipo = legame::elastico;
    resistenza_data data = resistenza_data::forza;
    double valore = 0.0;  // F_y [N], u_y [m] or R, as `data` says
    double incrudimento = 0.0;
    bool operator==(const scelta_legame&) const = default;
};

// The Italian line that refuses the spring, empty when it is acceptable: F_y > 0,
// 0 <= α < 1, α = 0 for the elastic-perfectly plastic law.
std::string_view rifiuto_legame(const legame_molla& m);

// A straight piece of the law, F = rigidezza·y + intercetta. Every law here is made of
// such pieces; on a piece the equation of motion is linear, so Newton–Raphson on the
// restoring force is exact once it guesses the piece. The elastic piece of a spring that
// never yielded is k·y + (−0), which is k·y to the last bit.
struct ramo {
    double rigidezza = 0.0;    // N/m
    double intercetta = -0.0;  // N
    bool plastico = false;     // on the yield line (backbone past yield)

    double forza(double y) const { return rigidezza * y + intercetta; }
    bool operator==(const ramo&) const = default;
};

// Bilinear with kinematic hardening: elastic with k between the lines
// F = α·k·y ± (1 − α)·F_y, on them beyond. α = 0 is elastic–perfectly plastic.
class molla_bilineare {
public:
    molla_bilineare(double k, double forza_snervamento, double incrudimento);
    // The piece at y, reached from the committed state; the state does not change.
    ramo prova(double y) const;
    // y on the piece `r` (from prova) becomes the committed state.
    void conferma(double y, const ramo& r);
    // The piece of the committed state.
    const ramo& attuale() const { return attuale_; }

private:
    double k_, limite_, alfa_k_;  // limite: (1 − α)·F_y
    double intercetta_elastica_ = -0.0;
    ramo attuale_;
};

// Clough's peak-oriented model: bilinear backbone; unloading with k; once the force
// changes sign, reloading on the line to the largest excursion on that side (the yield
// point if there is none yet); from a partial unloading, reloading on the line to the peak.
// Before the first yield it is the bilinear spring.
class molla_clough {
public:
    molla_clough(double k, double forza_snervamento, double incrudimento);
    ramo prova(double y) const;
    void conferma(double y, const ramo& r);
    const ramo& attuale() const { return attuale_; }

private:
    struct punto {
        double y, f;
    };
    ramo verso_positivo(double y) const;
    ramo verso_negativo(double y) const;

    molla_bilineare vergine_;
    double k_, limite_, alfa_k_;
    bool snervata_ = false;
    punto stato_{0.0, 0.0};
    punto picco_piu_, picco_meno_;
    ramo attuale_;
};
