x = a / b / c;
y = s.replace(/a+/g, '');
if (/x/.test(s)) z();
