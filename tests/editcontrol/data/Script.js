// A script with blocks, comments, strings and a regular expression.
/* a block
   comment */
function check(value) {
    var re = /ab+c\/d/gi;
    if (value > 0) {
        return "positive \"quoted\"";
    } else {
        return 'neg' + value / 2;
    }
}
var open = "not closed
