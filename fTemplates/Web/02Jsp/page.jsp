<%@ page contentType="text/html; charset=UTF-8" %>
<html>
	<head>
		<title>FileName</title>
	</head>
	<body>
	</body>
</html>
