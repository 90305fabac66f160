#include "tests/Support/ShownEquationCases.h"

namespace ShownEquation {

const std::vector<Case>& faultCases()
{
    static const std::vector<Case> cases {
        // An empty pair is filled with the operand an operator without its right operand takes.
        { { "5 x ( =" }, "5×(5)=25", "25" },
        { { "7 - ( =" }, "7-(7)=0", "0" },
        { { "6 - 8 + 2 5 ( =" }, "6-8+25×(25)=623", "623" },
        { { "( ) =" }, "(0)=0", "0" },
        { { "5 x ( ) + 3 =" }, "5×(5)+3=28", "28" },
        // In edit mode a binary operator right after "(" is refused, and a ")" no "(" waits for.
        { { "( edit left x 5 =" }, "(5)=5", "5" },
        { { "( 0 edit left x 5 =" }, "(50)=50", "50" },
        { { "5 edit ) =" }, "5=5", "5" },
        { { "edit 1 2 ) 9 =" }, "129=129", "129" },
        { { "edit sq 6 x x" }, "6×", "6" },
        { { "( left +" }, "(0", "0" },
        // A function removed by backspace or C is not repeated at "=", and no longer shows.
        { { "5 sq bs =" }, "5=5", "5" },
        { { "5 sq c 3 =" }, "3=3", "3" },
        { { "2 10^ bs =" }, "2=2", "2" },
        { { "5 sq edit bs =" }, "5=5", "5" },
        { { "5 sq bs" }, "5", "5" },
        { { "9 sqrt = =" }, "3√x=1.7320508075688772", "1.732050807568877" },
        // The sign key after a function of one operand does nothing.
        { { "5 sq neg =" }, "5x²=25", "25" },
        { { "2 + 5 sq neg =" }, "2+5x²=27", "27" },
        { { "5 ! neg =" }, "5x!=120", "120" },
        // "(" after a result multiplies it.
        { { "3 + 4 = ( 5 + 2 ) =" }, "7×(5+2)=49", "49" },
        { { "5 9 / 7 = ( 5 + 2 ) =" }, "8.4285714285714285714×(5+2)=59", "59" },
        // "(" after a function of one operand multiplies it; a function right after "(" is refused.
        { { "sqrt (" }, "0√x×(", "0" },
        { { "% (" }, "0%×(", "0" },
        { { "7 ( %" }, "7×(", "7" },
        { { "2 ( sqrt" }, "2×(", "2" },
        // An equation that ends in "(" shows the value before it, never an error it has not made.
        { { "- 1 6 4 / 7 4 9 ee (" }, "0-164÷749EE(", "749" },
        // A memory key on an error leaves the memory as it was (a host's next line starts afresh).
        { { "4 m+", "1 / 0 =", "m+", "ac mr" }, "4", "4", "4" },
        // After a line that ends in an error the next starts from the reset state, memory kept.
        { { "1 / 0 =", "mc 5 m+ mr" }, "5", "5", "5" },
        { { "7 m+", "1 / 0 =", "deg" }, "0", "0", "7" },
        // An exponent digit that takes it out of the decimal's range is refused; no exponent is
        // grouped.
        { { "9 ee 9 9 9 9 9 9 =" }, "9EE99=9e99", "9e99" },
        { { "9 ee neg 9 9 9 9 9 9 =" }, "9EE-99=9e-99", "9e-99" },
        { { "9 ee 1 6 5" }, "9EE16", "16" },
        { { "9 ee 1 2 9 neg" }, "9EE129", "129" },
        { { "8 7 1 2 ee =" }, "8,712EE8712=Error", "Error" },
        { { "ee 5 9 #60 9 sq =" }, "0EE59.9x²=0", "0" },
        // So is a memory recall that would be an exponent beyond it.
        { { "3 3 0 0 m+ 2 ee 5 mr =" }, "2EE5=200,000", "200,000", "3,300" },
        { { "9 m+ 2 ee mr =" }, "2EE9=2,000,000,000", "2,000,000,000", "9" },
        // An operator between a sign and its digits is refused.
        { { "1 2 3 neg edit left left left + =" }, "-123=-123", "-123" },
        // The running value after a backspace, and after an edit inside a closed bracket.
        { { "2 x ( ( 3 ) / bs - 6 =" }, "2×((3)-6)=-6", "-6" },
        { { "( 1 + 4 3 ) bs edit / 6 5 5 done =" }, "(1+43÷655)=1.0656488549618320611", "1.065648854961832" },
        // A saved state shows again what it showed.
        { { "5 x (", "restore" }, "5×(", "5" },
        // With an empty pair (left in edit mode) too: its running value is what "=" would fill in.
        { { "3 - left ( ) ( right c done", "restore" }, "3-()×", "3" },
        { { "edit 6 - ( ) 2 x", "restore" }, "6-()×2×", "12" },
        { { "3 7 0 sq 2", "restore" }, "2", "2" },
        // A digit typed into an equation reopened by edit mode shows the number it makes.
        { { "ee = left done 4 4" }, "0EE44", "44" },
        { { "5 ee 5 = left done", "restore", "4" }, "5EE54", "54" },
        // A restored exponent shows ungrouped, as typed.
        { { "3 2 8 8 9 ee % bs", "restore" }, "32,889EE32889", "32889" },
    };
    return cases;
}

} // namespace ShownEquation
