<html>
<body>
<p>sum</p>
<p>${1 +}</p>
</body>
</html>
