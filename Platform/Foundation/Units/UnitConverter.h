#pragma once

namespace Foundation {

// How the values of one unit relate to its dimension's base unit.
class UnitConverter {
public:
    virtual ~UnitConverter() = default;

    // A value in the unit, in the base unit.
    virtual double baseUnitValue(double value) const = 0;
    // A value in the base unit, in the unit.
    virtual double value(double baseUnitValue) const = 0;
    virtual bool isEqual(const UnitConverter& other) const = 0;

protected:
    UnitConverter() = default;
    UnitConverter(const UnitConverter&) = default;
    UnitConverter& operator=(const UnitConverter&) = default;
};

// base = value x coefficient + constant (the constant is the offset of temperature scales).
class UnitConverterLinear final : public UnitConverter {
public:
    explicit UnitConverterLinear(double coefficient, double constant = 0)
        : m_coefficient(coefficient)
        , m_constant(constant)
    { }

    double coefficient() const { return m_coefficient; }
    double constant() const { return m_constant; }

    double baseUnitValue(double value) const override { return value * m_coefficient + m_constant; }
    double value(double baseUnitValue) const override { return (baseUnitValue - m_constant) / m_coefficient; }
    bool isEqual(const UnitConverter& other) const override;

private:
    double m_coefficient;
    double m_constant;
};

// base = reciprocal / value, for units that measure the inverse of their base (miles per gallon
// against litres per 100 kilometres).
class UnitConverterReciprocal final : public UnitConverter {
public:
    explicit UnitConverterReciprocal(double reciprocal)
        : m_reciprocal(reciprocal)
    { }

    double reciprocal() const { return m_reciprocal; }

    double baseUnitValue(double value) const override { return m_reciprocal / value; }
    double value(double baseUnitValue) const override { return m_reciprocal / baseUnitValue; }
    bool isEqual(const UnitConverter& other) const override;

private:
    double m_reciprocal;
};

} // namespace Foundation
